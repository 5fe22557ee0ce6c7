// orvak-bench-shell-commands [--rounds N] [--sequential N] [--window-total N] [--burst N]
//
// Round trips per second of a trivial echo command through the whole window shell: the page-side
// API, the relay in its private world, the message handler, the access-control check, the command
// handler on the main thread and the reply. Then the bare script message handler
// (orvak-bare-handler: no relay, no shell) runs the same page-side measurements in the same run,
// and the ratios of the medians over several alternating rounds are printed. Figures come from the
// page's clock. Needs a display:
//   tests/support/shell/with-display build/.../orvak-bench-shell-commands
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "orvak/embedded/bench_shell_measure_js.hpp"
#include "orvak/shell/app.hpp"
#include "orvak/shell/process.hpp"

namespace {

using nlohmann::json;
using namespace orvak::shell;

struct Settings {
  long sequential = 5000;
  long window_total = 50000;
  long burst = 10000;
};

std::string page(const Settings& s) {
  std::string runner = R"(
(async () => {
  const S = window.__ORVAK_SHELL__;
  const call = (m) => S.core.invoke('echo', m);
  const b = window.orvakBench;
  const results = {};
  try {
    await b.sequential(call, 200);  // warm-up
    results.sequential = await b.sequential(call, SEQUENTIAL);
    results.in_flight_64 = await b.inFlight(call, 64, WINDOW_TOTAL);
    results.in_flight_burst = await b.inFlight(call, BURST, BURST);
  } catch (e) {
    results.error = String(e);
  }
  S.core.invoke('done', results);
})();
)";
  auto put = [&](const std::string& name, long value) {
    runner.replace(runner.find(name), name.size(), std::to_string(value));
  };
  put("SEQUENTIAL", s.sequential);
  put("WINDOW_TOTAL", s.window_total);
  put("BURST", s.burst);
  put("BURST", s.burst);
  return "<!doctype html><html><head><meta charset=\"utf-8\"><script>" +
         std::string(orvak::embedded::bench_shell_measure_js) + "</script></head><body><script>" +
         runner + "</script></body></html>";
}

ResolvedCommandTable grants() {
  ResolvedCommandTable table;
  for (const char* key : {"echo", "done"}) {
    CommandGrant grant{LocalContext{}};
    grant.window_labels.push_back(*WindowLabelPattern::compile("bench"));
    table.allowed[key].push_back(std::move(grant));
  }
  return table;
}

std::optional<json> measure_shell(const Settings& s) {
  Context context;
  context.assets.insert("/bench.html", page(s));
  context.global_scripts.emplace_back(page_api_script());
  context.acl = grants();
  std::optional<json> results;
  Builder builder;
  builder.invoke_handler([&](App& app, Call& call) {
    if (call.name == "echo") {
      call.reply.ok(std::get<json>(call.args));
      return true;
    }
    if (call.name == "done") {
      results = std::get<json>(call.args);
      call.reply.ok(nullptr);
      (void)app.exit(0);
      return true;
    }
    return false;
  });
  builder.setup([](App& app) -> std::expected<void, std::string> {
    WindowOptions o;
    o.label = "bench";
    o.url = WindowUrl::asset("bench.html");
    o.inner_size = {800, 600};
    auto w = app.create_window(o);
    if (!w) return std::unexpected(w.error());
    return {};
  });
  auto code = builder.run(std::move(context));
  if (!code) std::fprintf(stderr, "orvak-bench-shell-commands: %s\n", code.error().c_str());
  return results;
}

// Runs `command` and reads its last line, "json: {...}".
std::optional<json> run_child(const std::string& command) {
  FILE* out = popen(command.c_str(), "r");
  if (!out) return std::nullopt;
  std::string text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  pclose(out);
  auto at = text.rfind("json: ");
  if (at == std::string::npos) return std::nullopt;
  auto parsed = json::parse(text.substr(at + 6), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

std::string counts(const Settings& s) {
  return " --sequential " + std::to_string(s.sequential) + " --window-total " +
         std::to_string(s.window_total) + " --burst " + std::to_string(s.burst);
}

std::optional<json> measure_bare(const Settings& s) {
#ifdef ORVAK_BENCH_BARE_HANDLER
  return run_child(std::string("'") + ORVAK_BENCH_BARE_HANDLER + "'" + counts(s) + " --mib 1");
#else
  (void)s;
  return std::nullopt;
#endif
}

double per_second(const json& results, const char* figure) {
  return results.contains(figure) ? results[figure].value("per_second", 0.0) : 0.0;
}

bool read_number(const char* option, int& i, int argc, char** argv, long& out) {
  if (std::strcmp(argv[i], option) != 0 || i + 1 >= argc) return false;
  out = std::strtol(argv[++i], nullptr, 10);
  return true;
}

}  // namespace

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int main(int argc, char** argv) {
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  Settings s;
  long rounds = 5;
  bool shell_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--shell-only") == 0) {
      shell_only = true;
    } else if (!read_number("--sequential", i, argc, argv, s.sequential) &&
               !read_number("--window-total", i, argc, argv, s.window_total) &&
               !read_number("--burst", i, argc, argv, s.burst) &&
               !read_number("--rounds", i, argc, argv, rounds)) {
      std::fprintf(stderr,
                   "usage: orvak-bench-shell-commands [--rounds N] [--sequential N] "
                   "[--window-total N] [--burst N]\n");
      return 2;
    }
  }
  if (shell_only) {
    auto shell = measure_shell(s);
    if (!shell || shell->contains("error")) {
      std::fprintf(stderr, "orvak-bench-shell-commands: the page failed: %s\n",
                   shell ? shell->dump().c_str() : "no results");
      return 1;
    }
    std::printf("json: %s\n", shell->dump().c_str());
    return 0;
  }

  // Rounds alternate the shell and the bare handler, each in a fresh process, and the medians are
  // compared: a busy machine then slows both alike.
  auto self = current_executable();
  if (!self) {
    std::fprintf(stderr, "orvak-bench-shell-commands: %s\n", self.error().c_str());
    return 1;
  }
  struct Row {
    const char* name;
    const char* figure;
    std::vector<double> shell, bare;
  } rows[] = {{"sequential", "sequential", {}, {}},
              {"64 in flight", "in_flight_64", {}, {}},
              {"burst in flight", "in_flight_burst", {}, {}}};
  for (long round = 0; round < rounds; ++round) {
    auto shell = run_child("'" + *self + "' --shell-only" + counts(s));
    auto bare = measure_bare(s);
    if (!shell) {
      std::fprintf(stderr, "orvak-bench-shell-commands: round %ld of the shell failed\n", round);
      return 1;
    }
    for (auto& r : rows) {
      r.shell.push_back(per_second(*shell, r.figure));
      if (bare) r.bare.push_back(per_second(*bare, r.figure));
    }
  }
  std::printf("command calls, medians of %ld rounds (burst: %ld in flight)\n", rounds, s.burst);
  std::printf("%-18s %14s %14s %8s\n", "", "shell /s", "bare /s", "ratio");
  json out = json::object();
  for (auto& r : rows) {
    double a = median(r.shell), b = median(r.bare);
    std::printf("%-18s %14.0f %14.0f %8.2f\n", r.name, a, b, b > 0 ? a / b : 0.0);
    out[r.figure] = {{"shell", a}, {"bare", b}, {"ratio", b > 0 ? a / b : 0.0}};
  }
  if (rows[0].bare.empty()) std::printf("(the bare handler did not run: no ratios)\n");
  std::printf("json: %s\n", out.dump().c_str());
  return 0;
}
