// The update commands in the real program, in a real window: chunks, progress events, the
// authenticity check, the installer start and the exit 900 ms later.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "orvak/e2e/paths.hpp"
#include "orvak/e2e/process.hpp"
#include "orvak/e2e/server.hpp"
#include "orvak/e2e/standins.hpp"
#include "orvak/e2e/wait.hpp"

namespace orvak::e2e {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

double wall_ms() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Signs `bytes` as a publisher signs a file named `signed_as`: minisign with its own trusted
// comment, which names the file (`legacy` asks for the old "Ed" form). Serves them in `folder`
// as `name`, with the signature as `name` + `signature_suffix`.
std::expected<void, std::string> publish(const fs::path& folder, const std::string& name,
                                         const std::string& bytes, const std::string& signed_as,
                                         const std::string& signature_suffix = ".minisig",
                                         bool legacy = false) {
  const fs::path workshop = scratch_dir("publisher");
  const fs::path signed_file = workshop / signed_as;
  std::ofstream(signed_file, std::ios::binary) << bytes;
  std::vector<std::string> argv = {
      "minisign", "-S", "-s", (cert_dir() / "minisign.key").string(), "-m", signed_file.string()};
  if (legacy) argv.push_back("-l");
  auto sign = Process::start({.argv = argv, .log_dir = scratch_dir("minisign")});
  if (!sign) return std::unexpected(sign.error());
  if (sign->wait_exit(std::chrono::seconds(30)) != 0) return std::unexpected(sign->describe());
  fs::create_directories(folder);
  fs::copy_file(signed_file, folder / name, fs::copy_options::overwrite_existing);
  fs::copy_file(signed_file.string() + ".minisig", folder / (name + signature_suffix),
                fs::copy_options::overwrite_existing);
  return {};
}

class Update : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!in_sandbox()) GTEST_SKIP() << "run through tests/support/e2e/in-sandbox (ctest does)";
    program = program_from_env("ORVAK_PROGRAM");
    ASSERT_TRUE(program) << "ORVAK_PROGRAM does not name the program";
    served = scratch_dir("update-pages");
    tmpdir = scratch_dir("update-tmp");
    downloaded = tmpdir / "orvak-update" / "OrvakUpdatetest.deb";
    verified = tmpdir / "orvak-update" / ".verified-OrvakUpdatetest.deb";
    stand_ins.emplace();
    // A small package with every byte value in it, signed for the name the page saves it as.
    package = "!<arch>\ndebian-binary   ";
    for (int i = 0; i < 4500; ++i) package.push_back(static_cast<char>((i * 37 + i / 256) & 0xff));
    const auto made = publish(package_dir(), "pkg.deb", package, "OrvakUpdatetest.deb");
    ASSERT_TRUE(made) << made.error();
    auto started = Server::start({.pages = {served, std::getenv("ORVAK_E2E_UPDATE_PAGES")}});
    ASSERT_TRUE(started) << started.error();
    server.emplace(std::move(*started));
  }

  fs::path package_dir() const { return served / "app.orvak.test" / "e2e" / "update"; }

  // Runs the program on the update page with `path` as its PATH and waits for the page's report.
  // `query` may name another served package (file=) and the name to download it as (name=).
  std::optional<Json> run_page(const std::string& path, const std::string& query = "") {
    auto started = Process::start(
        {.argv = {program->string(),
                  "https://app.orvak.test/e2e/update/index.html?chunk=1000" + query},
         .env = {{"PATH", path}, {"TMPDIR", tmpdir.string()}, {"ORVAK_SHARED_SIGNIN", "0"}}});
    if (!started) {
      ADD_FAILURE() << started.error();
      return std::nullopt;
    }
    app.emplace(std::move(*started));
    const auto report = server->wait_for_report(
        [](const Json& e) {
          const auto kind = e["report"].value("kind", "");
          return kind == "update" || kind == "update-failed";
        },
        std::chrono::seconds(60));
    if (!report) return std::nullopt;
    return report->at("report");
  }

  std::string context() { return (app ? app->describe() : "") + "\n" + server->describe(); }

  std::optional<fs::path> program;
  fs::path served;
  fs::path tmpdir;
  fs::path downloaded;
  fs::path verified;  // where the checked package is started from
  std::string package;
  std::optional<StandIns> stand_ins;
  std::optional<Server> server;
  std::optional<Process> app;
};

TEST_F(Update, SignedPackageDownloadsWithProgressInstallsAndExits) {
  // Refused: the same bytes in the legacy form, and signed for another name.
  ASSERT_TRUE(publish(package_dir(), "pkg.deb", package, "OrvakUpdatetest.deb", ".legacy.minisig",
                      /*legacy=*/true));
  ASSERT_TRUE(publish(package_dir(), "pkg.deb", package, "Other.deb", ".othername.minisig"));
  stand_ins->add({.name = "xdg-open"});
  const auto report = run_page(stand_ins->path(), "&refused=legacy,othername");
  ASSERT_TRUE(report) << "the page did not report\n" << context();
  const Json& r = *report;
  ASSERT_EQ(r.at("kind"), "update") << r.dump() << "\n" << context();

  // Out of order and with a bad argument: refused before anything is written.
  EXPECT_EQ(r.at("early_chunk"), Json({{"err", "no download in progress"}}));
  const std::string negative = r.at("negative_total").value("err", "");
  EXPECT_TRUE(negative.starts_with("invalid args `total` for command `orvak_update_begin`: "))
      << negative;
  EXPECT_FALSE(fs::exists(tmpdir / "orvak-update" / "x.deb"));

  // Begin answers the file in the download folder, with the name cleaned of blank and brackets.
  EXPECT_EQ(r.at("begin"), downloaded.string());

  // One reply and one progress event per chunk, byte for byte in the published key order.
  const std::uint64_t total = package.size();
  std::vector<std::string> expected_payloads;
  std::vector<std::uint64_t> expected_replies;
  for (std::uint64_t received = 0; received < total;) {
    received = std::min<std::uint64_t>(received + 1000, total);
    const long percent = std::lround(static_cast<double>(received) / total * 100.0);
    expected_replies.push_back(received);
    expected_payloads.push_back("{\"received\":" + std::to_string(received) +
                                ",\"total\":" + std::to_string(total) +
                                ",\"percent\":" + std::to_string(percent) + "}");
  }
  EXPECT_EQ(r.at("replies").get<std::vector<std::uint64_t>>(), expected_replies);
  EXPECT_EQ(r.at("payloads").get<std::vector<std::string>>(), expected_payloads);

  // Without its signature, in the legacy form or signed for another name, the package is
  // refused, and nothing was started for it.
  EXPECT_EQ(r.at("unsigned"), Json({{"err", "update signature missing"}}));
  EXPECT_EQ(r.at("refused"), Json({{"legacy", {{"err", "update signature invalid"}}},
                                   {"othername", {{"err", "update signature invalid"}}}}));

  // Signed: the opener got the checked package under its verified name.
  EXPECT_EQ(r.at("installed"), Json({{"ok", verified.string()}}));
  const auto calls = stand_ins->call_entries("xdg-open");
  ASSERT_EQ(calls.size(), 1u) << context();
  EXPECT_EQ(calls[0].at("argv"), Json::array({verified.string()}));

  // From then on the page can change nothing: every update command is refused, no file is
  // made, and the opener's file still holds exactly the signed bytes.
  const Json closed = {{"err", "update already started: no other until the program restarts"}};
  EXPECT_EQ(r.at("after"), Json({{"begin_same", closed},
                                 {"begin_other", closed},
                                 {"chunk", closed},
                                 {"install", closed}}));
  EXPECT_FALSE(fs::exists(downloaded));
  EXPECT_FALSE(fs::exists(tmpdir / "orvak-update" / "other.deb"));
  EXPECT_EQ(read_file(verified), package);

  // The program ends by itself, with code 0, about 900 ms after the install reply.
  const auto code = app->wait_exit(std::chrono::seconds(20));
  const double ended_at = wall_ms();
  ASSERT_TRUE(code) << "the program did not exit after the install\n" << context();
  EXPECT_EQ(*code, 0) << context();
  // The page and the stand-in note their times a little after the program's own moments, and
  // more so on a loaded machine: the bounds catch an exit without the wait, or none at all.
  const double after_reply = ended_at - r.at("installed_at").get<double>();
  EXPECT_GE(after_reply, 500.0);
  EXPECT_LT(after_reply, 10000.0);
  EXPECT_GE(ended_at - calls[0].at("time_ms").get<double>(), 500.0);
}

TEST_F(Update, AnOpenerThatCannotStartLeavesTheApplicationRunning) {
  // Only the stand-ins' folder on PATH, and no xdg-open in it.
  const auto report = run_page(stand_ins->path(/*keep_system=*/false));
  ASSERT_TRUE(report) << "the page did not report\n" << context();
  ASSERT_EQ(report->at("kind"), "update") << report->dump() << "\n" << context();
  const Json failed = {
      {"err", "Failed to start installer: No such file or directory (os error 2)"}};
  EXPECT_EQ(report->at("installed"), failed);
  // The slot stays open and the package is back under its name: the same install passes the
  // checks again and fails the same way.
  EXPECT_EQ(report->at("retry"), failed);
  EXPECT_EQ(read_file(downloaded), package);
  EXPECT_FALSE(app->wait_exit(std::chrono::milliseconds(2500))) << "the program exited";
}

TEST_F(Update, AnAppImageIsMadeExecutableAndRun) {
  // The package records the mode it was started with.
  const std::string script = "#!/bin/sh\nstat -L -c %a \"$0\" > \"$TMPDIR/appimage.ran\"\n";
  const auto made = publish(package_dir(), "run.AppImage", script, "pkg.AppImage");
  ASSERT_TRUE(made) << made.error();
  stand_ins->add({.name = "xdg-open"});
  const auto report = run_page(stand_ins->path(), "&file=run.AppImage&name=pkg.AppImage");
  ASSERT_TRUE(report) << "the page did not report\n" << context();
  const fs::path image = tmpdir / "orvak-update" / ".verified-pkg.AppImage";
  EXPECT_EQ(report->at("installed"), Json({{"ok", image.string()}})) << report->dump();
  const fs::path ran = tmpdir / "appimage.ran";
  EXPECT_TRUE(wait_until([&] { return fs::exists(ran) && !read_file(ran).empty(); }, 10s))
      << context();
  EXPECT_EQ(read_file(ran), "755\n");
  EXPECT_TRUE(stand_ins->calls("xdg-open").empty());
  const auto code = app->wait_exit(std::chrono::seconds(20));
  ASSERT_TRUE(code) << "the program did not exit after the install\n" << context();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace orvak::e2e
