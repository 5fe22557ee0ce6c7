// Keys and signatures made by the minisign tool itself, as a publisher makes them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace orvak::test {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline int run_quietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// For sh: single quotes keep everything, tabs included, but a single quote itself.
inline std::string sh_quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct KeyPair {
  std::filesystem::path secret;
  std::string public_line;  // the base64 line of the .pub file
};

// Empty public_line when minisign could not make the pair.
inline KeyPair make_minisign_key(const std::filesystem::path& folder, const std::string& name) {
  const auto pub = folder / (name + ".pub");
  const auto key = folder / (name + ".key");
  if (run_quietly("minisign -G -W -f -p " + sh_quoted(pub.string()) + " -s " +
                  sh_quoted(key.string())) != 0) {
    return {};
  }
  const std::string text = read_file(pub);
  const auto start = text.find('\n') + 1;
  return {key, text.substr(start, text.find('\n', start) - start)};
}

// The text of the .minisig file that `key` makes for `package`, empty when minisign failed.
// Without `trusted_comment`, minisign writes its own, which names the package's file:
// "timestamp:<n>\tfile:<name>\thashed". `legacy` asks for the old "Ed" form.
inline std::string minisign(const KeyPair& key, const std::filesystem::path& package,
                            std::optional<std::string> trusted_comment = std::nullopt,
                            bool legacy = false) {
  const std::filesystem::path sig = package.string() + ".minisig";
  std::filesystem::remove(sig);
  std::string command = "minisign -S" + std::string(legacy ? " -l" : "") + " -s " +
                        sh_quoted(key.secret.string()) + " -m " + sh_quoted(package.string()) +
                        " -x " + sh_quoted(sig.string());
  if (trusted_comment) command += " -t " + sh_quoted(*trusted_comment);
  if (run_quietly(command) != 0) return {};
  return read_file(sig);
}

}  // namespace orvak::test
