/*
 * Builds a directory of fake programs for a test to put on PATH. Each one is a shell wrapper that
 * hands over to the recorder, which logs the arguments and plays back a fixed output and exit
 * code. Calls are read back by the name the program was added under.
 */
#include "orvak/e2e/standins.hpp"

#include <cstdlib>
#include <fstream>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/server.hpp"

namespace orvak::e2e {
namespace {

// Single quotes for sh: the only character that needs care inside them is the quote itself.
std::string sh_quote(const std::string& text) {
  std::string out = "'";
  // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

StandIns::StandIns() : StandIns(scratch_dir("standins")) {}

StandIns::StandIns(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::filesystem::create_directories(dir_);
}

// Adding a name again replaces its script and output but keeps the calls already recorded.
void StandIns::add(const StandIn& s) {
  auto script = dir_ / s.name;
  auto output = dir_ / (s.name + ".stdout");
  std::ofstream(output, std::ios::binary) << s.output;
  // The order must match the recorder's positional arguments. The quoted "$@" keeps arguments with
  // spaces whole.
  std::ofstream(script) << "#!/bin/sh\nexec " << sh_quote(recorder_program().string()) << ' '
                        << sh_quote((dir_ / (s.name + ".calls.jsonl")).string()) << ' '
                        << s.exit_code << ' ' << sh_quote(output.string()) << ' ' << s.delay.count()
                        << " -- \"$@\"\n";
  std::filesystem::permissions(
      script, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                  std::filesystem::perms::others_exec);
}

std::vector<nlohmann::json> StandIns::call_entries(const std::string& name) const {
  // A program that was never called has no file and yields an empty list.
  return read_json_lines(dir_ / (name + ".calls.jsonl"));
}

std::vector<std::vector<std::string>> StandIns::calls(const std::string& name) const {
  std::vector<std::vector<std::string>> out;
  for (const auto& entry : call_entries(name))
    out.push_back(entry["argv"].get<std::vector<std::string>>());
  return out;
}

std::string StandIns::path(bool keep_system) const {
  const char* system = std::getenv("PATH");
  // Without this test an empty PATH would leave a trailing colon, which the search treats as the
  // current directory.
  if (!keep_system || system == nullptr || *system == '\0') return dir_.string();
  return dir_.string() + ":" + system;
}

}  // namespace orvak::e2e
