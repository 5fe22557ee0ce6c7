// The check against the application's table: by key, window label and the page's origin.
// Hosts come from the build settings, so the same cases hold for every build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acl_fixture.hpp"
#include "orvak/build_settings.hpp"

namespace orvak::config {
namespace {

using testing_support::app_acl;

const std::string panel_host(settings::platform_host);
const std::string sibling_host(settings::sibling_host);
const std::string maker_domain(settings::maker_domain);

// How the caller's page was loaded: served by the application, from a web address, or
// something the shell could not place (an opaque "null" origin).
struct Caller {
  enum Kind { local, remote, unknown } kind;
  std::string url;
};
Caller local() {
  return {Caller::local, {}};
}
Caller web(std::string url) {
  return {Caller::remote, std::move(url)};
}
Caller opaque() {
  return {Caller::unknown, {}};
}

struct CheckCase {
  std::string name;
  std::string key;
  std::string label;
  Caller caller;
  std::vector<int> grants;  // the admitting grants, 1-based; empty: refused
};

std::vector<CheckCase> cases() {
  const std::string panel = "https://" + panel_host + "/app/dictionary?standalone=1#top";
  return {
      // Window labels, from the panel's own page.
      {"label_main", "tts_speak", "main", web(panel), {2, 4}},
      {"label_trevan_empty_run", "tts_speak", "orvak-trevan-", web(panel), {2, 4}},
      {"label_trevan_run", "tts_speak", "orvak-trevan-7", web(panel), {2, 4}},
      {"label_private_empty_run", "tts_speak", "private-", web(panel), {2, 4}},
      {"label_case_differs", "tts_speak", "Main", web(panel), {}},
      {"label_after_fixed_part", "tts_speak", "main2", web(panel), {}},
      {"label_before_fixed_part", "tts_speak", "xprivate-1", web(panel), {}},
      {"label_without_dash", "tts_speak", "orvak-trevan", web(panel), {}},
      {"label_default_panel_window", "tts_speak", "orvak-game", web(panel), {}},
      {"label_default_panel_window_listen", "plugin:event|listen", "orvak-game", web(panel), {}},
      {"label_empty", "tts_speak", "", web(panel), {}},

      // Origins, in the main window.
      {"origin_panel_any_path", "orvak_window_ctl", "main", web(panel), {2, 4}},
      {"origin_panel_root", "orvak_window_ctl", "main", web("https://" + panel_host + "/"), {2, 4}},
      {"origin_panel_explicit_443",
       "orvak_window_ctl",
       "main",
       web("https://" + panel_host + ":443/x"),
       {2, 4}},
      {"origin_panel_other_port",
       "orvak_window_ctl",
       "main",
       web("https://" + panel_host + ":8443/x"),
       {}},
      {"origin_panel_http", "orvak_window_ctl", "main", web("http://" + panel_host + "/x"), {}},
      {"origin_sibling", "orvak_window_ctl", "main", web("https://" + sibling_host + "/"), {3, 4}},
      {"origin_deeper_subdomain",
       "orvak_window_ctl",
       "main",
       web("https://deep.sub." + maker_domain + "/"),
       {4}},
      {"origin_bare_maker_domain",
       "orvak_window_ctl",
       "main",
       web("https://" + maker_domain + "/"),
       {}},
      {"origin_other_host", "orvak_window_ctl", "main", web("https://evil.example/"), {}},
      {"origin_panel_host_as_prefix",
       "orvak_window_ctl",
       "main",
       web("https://" + panel_host + ".evil.example/"),
       {}},
      {"origin_local_asset_main", "orvak_window_ctl", "main", local(), {1}},
      {"origin_local_asset_private", "orvak_window_ctl", "private-x", local(), {1}},
      {"origin_local_asset_default_window", "orvak_window_ctl", "orvak-game", local(), {}},
      {"origin_null", "orvak_window_ctl", "main", opaque(), {}},

      // Keys, from the main window showing the panel.
      {"key_window_title", "plugin:window|title", "main", web(panel), {2, 4}},
      {"key_app_version", "plugin:app|version", "main", web(panel), {2, 4}},
      {"key_shell_version", "plugin:app|shell_version", "main", web(panel), {2, 4}},
      {"key_toggle_maximize", "plugin:window|internal_toggle_maximize", "main", web(panel), {2, 4}},
      {"key_toggle_devtools",
       "plugin:webview|internal_toggle_devtools",
       "main",
       web(panel),
       {2, 4}},
      {"key_window_set_size", "plugin:window|set_size", "main", web(panel), {}},
      {"key_window_close", "plugin:window|close", "main", web(panel), {}},
      {"key_app_default_window_icon", "plugin:app|default_window_icon", "main", web(panel), {}},
      {"key_clear_all_browsing_data",
       "plugin:webview|clear_all_browsing_data",
       "main",
       web(panel),
       {}},
      {"key_unhandled_app_command", "tolo_devtools", "main", web(panel), {2, 4}},
      {"key_unknown", "orvak_no_such_command", "main", web(panel), {}},
      {"key_group_without_plugin_prefix", "window|title", "main", web(panel), {}},
      {"key_deny_identifier", "deny-tts-speak", "main", web(panel), {}},
  };
}

shell::CallerContext to_context(const Caller& caller) {
  switch (caller.kind) {
    case Caller::local:
      return {shell::CallerContext::Kind::local, std::nullopt};
    case Caller::remote:
      return {shell::CallerContext::Kind::remote, url::parse(caller.url).value()};
    case Caller::unknown:
      break;
  }
  return {};
}

class Check : public testing::TestWithParam<CheckCase> {};

TEST_P(Check, AllowsOrRefusesByKeyLabelAndOrigin) {
  const CheckCase& c = GetParam();
  const auto& table = app_acl().table;
  const shell::CallerContext caller = to_context(c.caller);

  const auto found = shell::resolve(table, c.key, c.label, c.label, caller);
  std::vector<int> grants;
  for (const shell::CommandGrant* grant : found) {
    grants.push_back(static_cast<int>(grant - table.allowed.at(c.key).data()) + 1);
  }
  EXPECT_EQ(grants, c.grants);

  const auto checked = shell::check(table, c.key, c.label, c.label, caller);
  if (c.grants.empty()) {
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(), "Command " + c.key + " not allowed by ACL");
  } else {
    EXPECT_TRUE(checked) << checked.error();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Check, testing::ValuesIn(cases()),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace orvak::config
