// orvak-bench-shell-commands [--sequential N] [--window-total N] [--burst N]
//
// Round trips per second of a trivial echo command through the whole window shell: the page-side
// API, the relay in its private world, the message handler, the access-control check, the command
// handler on the main thread and the reply. Then the bare script message handler
// (orvak-bare-handler: no relay, no shell) runs the same page-side measurements in the same run,
// and the ratios are printed. Figures come from the page's clock. Needs a display:
//   tests/support/shell/with-display build/.../orvak-bench-shell-commands
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// Runs the bare handler and reads its last line, "json: {...}".
std::optional<json> measure_bare(const Settings& s) {
#ifdef ORVAK_BENCH_BARE_HANDLER
  std::string command = std::string("'") + ORVAK_BENCH_BARE_HANDLER + "' --sequential " +
                        std::to_string(s.sequential) + " --window-total " +
                        std::to_string(s.window_total) + " --burst " + std::to_string(s.burst) +
                        " --mib 1";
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

int main(int argc, char** argv) {
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  Settings s;
  for (int i = 1; i < argc; ++i) {
    if (!read_number("--sequential", i, argc, argv, s.sequential) &&
        !read_number("--window-total", i, argc, argv, s.window_total) &&
        !read_number("--burst", i, argc, argv, s.burst)) {
      std::fprintf(stderr,
                   "usage: orvak-bench-shell-commands [--sequential N] [--window-total N] "
                   "[--burst N]\n");
      return 2;
    }
  }
  auto shell = measure_shell(s);
  if (!shell || shell->contains("error")) {
    std::fprintf(stderr, "orvak-bench-shell-commands: the page failed: %s\n",
                 shell ? shell->dump().c_str() : "no results");
    return 1;
  }
  auto bare = measure_bare(s);
  struct Row {
    const char* name;
    const char* figure;
  } rows[] = {{"sequential", "sequential"},
              {"64 in flight", "in_flight_64"},
              {"burst in flight", "in_flight_burst"}};
  std::printf("%-18s %14s %14s %8s\n", "command calls", "shell /s", "bare /s", "ratio");
  json out = {{"shell", *shell}};
  for (const auto& r : rows) {
    double a = per_second(*shell, r.figure);
    double b = bare ? per_second(*bare, r.figure) : 0.0;
    std::printf("%-18s %14.0f %14.0f %8.2f\n", r.name, a, b, b > 0 ? a / b : 0.0);
    if (b > 0) out["ratio"][r.figure] = a / b;
  }
  if (!bare) std::printf("(the bare handler did not run: no ratios)\n");
  if (bare) out["bare"] = *bare;
  std::printf("json: %s\n", out.dump().c_str());
  return 0;
}
