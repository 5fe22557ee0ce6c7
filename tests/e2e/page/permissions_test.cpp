// The permission handler of the main window: location (and camera and microphone, which this
// display has no devices for) for pages of the panel's host without a prompt; everything else
// denied; no handler at all in panel windows.
#include <string>

#include "page_session.hpp"

namespace orvak::e2e {
namespace {

// Each probe answers "allowed", "denied" or what else it saw.
constexpr std::string_view geolocation_probe = R"(
  return await new Promise((resolve) => navigator.geolocation.getCurrentPosition(
      () => resolve("allowed"),
      (e) => resolve(e.code === e.PERMISSION_DENIED ? "denied" : "allowed"),
      {timeout: 4000}));)";
constexpr std::string_view microphone_probe = R"(
  if (!navigator.mediaDevices) return "no mediaDevices";
  try {
    const stream = await navigator.mediaDevices.getUserMedia({audio: true});
    stream.getTracks().forEach((t) => t.stop());
    return "allowed";
  } catch (e) {
    return e.name === "NotAllowedError" ? "denied" : e.name;
  })";
constexpr std::string_view notification_probe = R"(
  if (typeof Notification === "undefined") return "no Notification";
  return await Notification.requestPermission();)";

class Permissions : public PageSession {
 protected:
  // A sound server with one silent source, so the webview has a microphone to ask for: without a
  // capture device it refuses a user-media request before any permission is asked.
  bool start_sound_server() {
    if (std::system("command -v pulseaudio >/dev/null 2>&1") != 0) return false;
    auto p =
        Process::start({.argv = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "-L",
                                 "module-native-protocol-unix", "-L", "module-null-source"},
                        .name = "pulseaudio"});
    if (!p) return false;
    sound_.emplace(std::move(*p));
    return wait_until([] { return std::system("pactl info >/dev/null 2>&1") == 0; }, 10s);
  }
  std::optional<Process> sound_;
};

TEST_F(Permissions, PanelHostGetsLocationAndMediaOnly) {
  start_driven();
  EXPECT_EQ(run(std::string(geolocation_probe)), ok("allowed"));
  EXPECT_EQ(run(std::string(notification_probe)), ok("denied"));
}

TEST_F(Permissions, PanelHostGetsTheMicrophone) {
  if (!start_sound_server())
    GTEST_SKIP() << "no pulseaudio here (scripts/install-deps installs it)";
  start_driven();
  EXPECT_EQ(run(std::string(microphone_probe)), ok("allowed"));
  EXPECT_EQ(
      run("setTimeout(() => { location.href = "
          "'https://evil.example/app/dictionary/driver.html?driver=evil'; }, 100); return 1;"),
      ok(1));
  ASSERT_TRUE(wait_loaded("evil")) << context();
  EXPECT_EQ(run(std::string(microphone_probe), "evil"), ok("denied"));
}

TEST_F(Permissions, OtherHostsAreDenied) {
  start_driven();
  EXPECT_EQ(
      run("setTimeout(() => { location.href = "
          "'https://evil.example/app/dictionary/driver.html?driver=evil'; }, 100); return 1;"),
      ok(1));
  ASSERT_TRUE(wait_loaded("evil")) << context();
  EXPECT_EQ(run(std::string(geolocation_probe), "evil"), ok("denied"));
}

TEST_F(Permissions, PanelWindowsHaveNoHandler) {
  start_driven();
  EXPECT_EQ(invoke("orvak_open_window",
                   {{"url", driver_address("panel")}, {"label", "orvak-trevan-perm"}}),
            ok(nullptr));
  ASSERT_TRUE(wait_loaded("panel")) << context();
  EXPECT_EQ(run(std::string(geolocation_probe), "panel"), ok("denied"));
}

}  // namespace
}  // namespace orvak::e2e
