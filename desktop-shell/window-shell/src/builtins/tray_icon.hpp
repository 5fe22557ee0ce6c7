// A tray icon: a StatusNotifierItem on the session bus, through libayatana-appindicator3, with
// the icon written as a PNG file into a private folder (0700) below the temp-dir path, where
// the desktop's host reads it. Main thread only.
#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "builtins/menu_node.hpp"
#include "builtins/resource_table.hpp"
#include "orvak/shell/context.hpp"

typedef struct _AppIndicator AppIndicator;
typedef struct _GtkWidget GtkWidget;

namespace orvak::shell::detail {

struct TrayOptions {
  std::string id;
  std::optional<RgbaImage> icon;
  std::shared_ptr<MenuNode> menu;
  std::string tooltip;
  std::string title;
  bool visible = true;
  bool show_menu_on_left_click = true;
  bool icon_as_template = false;
  std::string temp_dir;  // "" for the system's temporary folder
};

class TrayIcon : public Resource {
 public:
  static constexpr std::string_view kind_name = "tray icon";
  std::string_view kind() const override { return kind_name; }

  // Refuses when no StatusNotifier host is running, or the icon file cannot be written.
  static std::expected<std::shared_ptr<TrayIcon>, std::string> create(
      TrayOptions options, std::weak_ptr<WindowRecord> owner);
  ~TrayIcon() override;
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  const std::string& id() const { return options_.id; }

  std::expected<void, std::string> set_icon(std::optional<RgbaImage> icon);
  void set_menu(std::shared_ptr<MenuNode> menu);
  void set_tooltip(std::string tooltip);
  void set_title(std::string title);
  void set_visible(bool visible);
  std::expected<void, std::string> set_temp_dir(std::string temp_dir);
  // Only another desktop's tray does something with these; here they are kept and do nothing.
  void set_show_menu_on_left_click(bool on) { options_.show_menu_on_left_click = on; }
  void set_icon_as_template(bool on) { options_.icon_as_template = on; }

 private:
  TrayIcon(TrayOptions options, std::weak_ptr<WindowRecord> owner);
  std::expected<void, std::string> make_folder();
  void remove_folder();
  std::expected<void, std::string> write_icon();

  TrayOptions options_;
  std::weak_ptr<WindowRecord> owner_;
  AppIndicator* indicator_ = nullptr;
  GtkWidget* menu_view_ = nullptr;  // our reference; the indicator holds its own
  std::string folder_;              // the private folder
  std::string icon_file_;           // its icon file, "" for none
  unsigned serial_ = 0;             // a new file name for each icon: hosts cache by name
};

// Tray ids name an object on the session bus: letters, digits, "_" and "-", 1 to 64 of them.
bool valid_tray_id(std::string_view id);

}  // namespace orvak::shell::detail
