// URL parses per second over realistic absolute addresses (the panel start address, a sign-in
// hand-off address with a long return path, launcher pages, long queries, an internationalised
// host, an IP address), against Node's `new URL` over the same corpus where Node is installed.
// The two sides run in paired rounds, interleaved and alternating which goes first, after the
// same warm-up; the figures are min, median and max over the rounds. Prints; never fails on a
// time.
//
//   bench_url [--rounds N] [--ms BUDGET]     N >= 5 paired rounds (default 7) of BUDGET ms a side
//   ORVAK_BENCH_NODE=/path/to/node            the Node to compare with (default: node on PATH)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "orvak/embedded/bench_url_node_rounds.hpp"
#include "orvak/url/pattern.hpp"
#include "orvak/url/url.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Results are added here so that no parse can be optimised away.
volatile std::uint64_t sink = 0;
void keep(std::uint64_t value) {
  sink = sink + value;
}

struct Address {
  std::string shape;  // a few words on what the address is
  std::string text;
};

std::string long_next() {
  std::string next = "%2Fapp%2Fdictionary%3Fstandalone%3D1%26sv%3D1.0.0.15%26q%3D";
  for (int i = 0; i < 40; ++i) next += "word" + std::to_string(i) + "%2B";
  return next;
}

const std::vector<Address>& absolute_corpus() {
  static const std::vector<Address> corpus = {
      {"panel start address", "https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15"},
      {"sign-in hand-off, long next",
       "https://app.orvak.io/api/sso/session?ticket=tk_9f8e7d6c5b4a3f2e1d0c9b8a7f6e5d4c&next=" +
           long_next()},
      {"host and root", "https://app.orvak.io/"},
      {"one segment", "https://app.orvak.io/home"},
      {"file name", "https://app.orvak.io/index.html"},
      {"query and fragment", "https://app.orvak.io/app/trevan?lang=de&theme=dark#launcher"},
      {"sibling host, token",
       "https://tolo.orvak.io/app/games/orvak-game?seat=2&token=abcdef0123456789"},
      {"percent-encoded query",
       "https://app.orvak.io/app/dictionary/word/1?highlight=%C3%BCber&from=search&page=3"},
      {"600-byte query",
       "https://app.orvak.io/search?q=" + std::string(600, 'a') + "&lang=en&limit=50&offset=100"},
      {"upper case, port, dot segments",
       "HTTPS://App.Orvak.IO:443/app/Dictionary/./word/../entry?x=1#Top"},
      {"internationalised host", "https://bücher.orvak.io/app/dictionary"},
      {"IPv4 host and port", "http://127.0.0.1:8080/app/dictionary?standalone=1"},
  };
  return corpus;
}

// Shapes shown beside the corpus but not in its rate: hosts whose labels need libidn2's
// Unicode tables (the corpus's internationalised host is Latin-1, which needs none).
const std::vector<Address>& extra_shapes() {
  static const std::vector<Address> extras = {
      {"CJK host (libidn2)", "https://\xE8\xBE\x9E\xE5\x85\xB8.orvak.io/app/dictionary"},
      {"Cyrillic host (libidn2)",
       "https://\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8C.orvak.io/"},
  };
  return extras;
}

// The corpus, then the extra shapes: what both sides are given.
const std::vector<Address>& all_addresses() {
  static const std::vector<Address> all = [] {
    auto out = absolute_corpus();
    out.insert(out.end(), extra_shapes().begin(), extra_shapes().end());
    return out;
  }();
  return all;
}

struct Round {
  std::uint64_t parses = 0;
  std::uint64_t elapsed_ns = 0;
  std::uint64_t checksum = 0;  // sum of the hrefs' lengths over one pass
  double parses_per_second() const { return elapsed_ns ? parses * 1e9 / elapsed_ns : 0; }
  double ns_per_parse() const { return parses ? static_cast<double>(elapsed_ns) / parses : 0; }
};

// Our side: the same loop as Node's, parsing the slice until the budget is spent.
Round our_round(std::span<const Address> inputs, std::chrono::milliseconds budget) {
  Round round;
  const auto start = Clock::now();
  Clock::duration elapsed{};
  do {
    std::uint64_t checksum = 0;
    for (const auto& input : inputs) {
      const auto url = orvak::url::parse(input.text);
      checksum += url ? url->href().size() : 0;
    }
    round.checksum = checksum;
    round.parses += inputs.size();
    elapsed = Clock::now() - start;
  } while (elapsed < budget);
  round.elapsed_ns = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
  return round;
}

std::string json_quoted(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~FileDescriptor() { reset(); }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// A Node process running node_rounds.mjs, spoken to over two pipes.
class NodeSide {
 public:
  static std::optional<NodeSide> start(std::span<const Address> corpus) {
    const char* env = std::getenv("ORVAK_BENCH_NODE");
    const std::string node = env && *env ? env : "node";
    int to_child[2], from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0) return std::nullopt;
    if (::pipe2(from_child, O_CLOEXEC) != 0) {
      ::close(to_child[0]);
      ::close(to_child[1]);
      return std::nullopt;
    }
    NodeSide side;
    side.to_ = FileDescriptor(to_child[1]);
    side.from_ = FileDescriptor(from_child[0]);
    FileDescriptor child_in(to_child[0]), child_out(from_child[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, child_in.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, child_out.get(), 1);
    const std::string script(orvak::embedded::bench_url_node_rounds);
    std::vector<char*> argv = {const_cast<char*>(node.c_str()),
                               const_cast<char*>("--input-type=module"), const_cast<char*>("-e"),
                               const_cast<char*>(script.c_str()), nullptr};
    const int rc =
        ::posix_spawnp(&side.pid_, node.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return std::nullopt;

    std::string line = "[";
    for (std::size_t i = 0; i < corpus.size(); ++i) {
      line += (i ? "," : "") + json_quoted(corpus[i].text);
    }
    line += "]\n";
    if (!side.send(line) || side.receive() != "ready") return std::nullopt;
    side.version_ = version(node);
    return side;
  }

  NodeSide(NodeSide&& other) noexcept
      : pid_(std::exchange(other.pid_, -1)),
        to_(std::move(other.to_)),
        from_(std::move(other.from_)),
        pending_(std::move(other.pending_)),
        version_(std::move(other.version_)) {}
  ~NodeSide() {
    to_.reset();  // end of input: the script ends
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }

  const std::string& version_text() const { return version_; }

  std::optional<Round> round(std::size_t first, std::size_t count,
                             std::chrono::milliseconds budget) {
    if (!send(std::to_string(first) + " " + std::to_string(count) + " " +
              std::to_string(budget.count()) + "\n")) {
      return std::nullopt;
    }
    Round r;
    if (std::sscanf(receive().c_str(), "%lu %lu %lu", &r.parses, &r.elapsed_ns, &r.checksum) != 3) {
      return std::nullopt;
    }
    return r;
  }

 private:
  NodeSide() = default;

  static std::string version(const std::string& node) {
    const std::string command = node + " --version 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "?";
    char buffer[64] = {};
    const bool got = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    ::pclose(pipe);
    std::string text = got ? buffer : "?";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }

  bool send(std::string_view text) {
    while (!text.empty()) {
      const auto n = ::write(to_.get(), text.data(), text.size());
      if (n <= 0) return false;
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  std::string receive() {
    for (;;) {
      if (const auto nl = pending_.find('\n'); nl != std::string::npos) {
        std::string line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return line;
      }
      char buffer[256];
      const auto n = ::read(from_.get(), buffer, sizeof buffer);
      if (n <= 0) return {};
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  FileDescriptor to_, from_;
  std::string pending_;
  std::string version_;
};

struct Spread {
  double min = 0, median = 0, max = 0;
};

Spread spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

struct Paired {
  std::vector<double> ours, node, ratio;  // ours and node in the unit asked for
  bool checksums_agree = true;
};

// `rounds` paired rounds over all_addresses()[first, first + count), after one warm-up round a
// side. Even rounds run ours first, odd rounds Node first. Node's failures leave `node` empty.
Paired paired_rounds(NodeSide* node, std::size_t first, std::size_t count, int rounds,
                     std::chrono::milliseconds budget, bool rate) {
  const auto slice = std::span(all_addresses()).subspan(first, count);
  Paired out;
  our_round(slice, budget);
  if (node && !node->round(first, count, budget)) node = nullptr;
  for (int r = 0; r < rounds; ++r) {
    std::optional<Round> theirs;
    Round ours;
    if (r % 2 == 0) {
      ours = our_round(slice, budget);
      if (node) theirs = node->round(first, count, budget);
    } else {
      if (node) theirs = node->round(first, count, budget);
      ours = our_round(slice, budget);
    }
    out.ours.push_back(rate ? ours.parses_per_second() : ours.ns_per_parse());
    if (!theirs) {
      node = nullptr;
      continue;
    }
    out.node.push_back(rate ? theirs->parses_per_second() : theirs->ns_per_parse());
    out.ratio.push_back(ours.parses_per_second() / theirs->parses_per_second());
    out.checksums_agree = out.checksums_agree && ours.checksum == theirs->checksum;
  }
  return out;
}

// Ours only, in ns per call: relative references against the parsed panel address, and the
// origin grant check (parse the caller's address, match the three origin patterns). Node's URL
// offers no floor for either: it parses its base again from text on every call.
template <typename Work>
Spread ns_per_call(Work work, std::size_t calls_per_pass, int rounds,
                   std::chrono::milliseconds budget) {
  std::vector<double> ns;
  for (int r = 0; r <= rounds; ++r) {
    std::uint64_t calls = 0;
    const auto start = Clock::now();
    Clock::duration elapsed{};
    do {
      work();
      calls += calls_per_pass;
      elapsed = Clock::now() - start;
    } while (elapsed < budget);
    if (r == 0) continue;  // warm-up
    ns.push_back(
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()) /
        static_cast<double>(calls));
  }
  return spread(std::move(ns));
}

void print_spread(const char* what, const Spread& s, const char* unit, int precision = 0) {
  std::printf("%-44s min %.*f  median %.*f  max %.*f %s\n", what, precision, s.min, precision,
              s.median, precision, s.max, unit);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 7;
  long budget_ms = 300;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(5, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--ms") == 0) budget_ms = std::max(10L, std::atol(argv[i + 1]));
  }
  const std::chrono::milliseconds budget(budget_ms);
  ::signal(SIGPIPE, SIG_IGN);  // a Node that ends early is a failed write, not our end
  const auto& corpus = absolute_corpus();

  std::printf("bench_url: %s build; %d paired rounds of %ld ms a side\n", ORVAK_BENCH_BUILD_TYPE,
              rounds, budget_ms);
  auto node = NodeSide::start(all_addresses());
  if (node) {
    std::printf("comparing with Node %s, new URL(input)\n", node->version_text().c_str());
  } else {
    std::printf("Node is not available (ORVAK_BENCH_NODE or node on PATH): our figures only\n");
  }

  std::printf("\n%zu absolute addresses, parses/s over the whole corpus:\n", corpus.size());
  const auto whole = paired_rounds(node ? &*node : nullptr, 0, corpus.size(), rounds, budget, true);
  auto in_millions = [](std::vector<double> v) {
    for (auto& x : v) x /= 1e6;
    return spread(std::move(v));
  };
  print_spread("  ours (million parses/s)", in_millions(whole.ours), "", 2);
  if (!whole.node.empty()) {
    print_spread("  Node's new URL (million parses/s)", in_millions(whole.node), "", 2);
    print_spread("  ratio ours / Node (paired rounds)", spread(whole.ratio), "", 2);
    if (!whole.checksums_agree) std::printf("  warning: the two sides' hrefs differ in length\n");
  }

  const int shape_rounds = 5;
  const std::chrono::milliseconds shape_budget(std::max(10L, budget_ms / 6));
  std::printf("\nns per parse by address shape, median of %d paired rounds of %ld ms:\n",
              shape_rounds, static_cast<long>(shape_budget.count()));
  std::printf("  %-32s %6s %8s %8s  %s\n", "shape", "bytes", "ours", "Node", "ours/Node parses/s");
  for (std::size_t i = 0; i < all_addresses().size(); ++i) {
    const auto& address = all_addresses()[i];
    if (i == corpus.size()) std::printf("  not in the corpus:\n");
    const auto one =
        paired_rounds(node ? &*node : nullptr, i, 1, shape_rounds, shape_budget, false);
    std::printf("  %-32s %6zu %8.0f", address.shape.c_str(), address.text.size(),
                spread(one.ours).median);
    if (!one.node.empty()) {
      std::printf(" %8.0f  %.2f", spread(one.node).median, spread(one.ratio).median);
    }
    std::printf("\n");
  }

  std::printf("\nours only (Node's URL parses its base from text on every call):\n");
  const auto panel =
      orvak::url::parse("https://app.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15");
  const std::vector<std::string> relative = {"/app/dictionary/word/1", "../home",
                                             "?standalone=1",          "#entry-2",
                                             "//tolo.orvak.io/app",    "word/2?x=%20y"};
  print_spread("  relative reference against the panel (ns)",
               ns_per_call(
                   [&] {
                     for (const auto& input : relative) {
                       const auto url = orvak::url::parse(input, &*panel);
                       keep(url ? url->href().size() : 0);
                     }
                   },
                   relative.size(), rounds, shape_budget),
               "");
  const std::vector<orvak::url::UrlPattern> patterns = {
      *orvak::url::UrlPattern::compile("https://app.orvak.io"),
      *orvak::url::UrlPattern::compile("https://tolo.orvak.io"),
      *orvak::url::UrlPattern::compile("https://*.orvak.io"),
  };
  const std::string page = "https://www.orvak.io/app/dictionary?standalone=1&sv=1.0.0.15";
  print_spread("  origin grant check, parse and match (ns)",
               ns_per_call(
                   [&] {
                     const auto url = orvak::url::parse(page);
                     bool any = false;
                     for (const auto& p : patterns) any = any || (url && p.matches(*url));
                     keep(any);
                   },
                   1, rounds, shape_budget),
               "");
  return 0;
}
