/*
 * Shows an icon by giving the indicator library a theme path, an icon name and a GTK menu.
 * write_icon puts the image into the private folder and set_tooltip then names it to the
 * indicator, so a change of image or folder has to end with set_tooltip. create makes the folder,
 * the file and the indicator in that order; the destructor takes the indicator down before the
 * files.
 */
#include "builtins/tray_icon.hpp"

#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include "builtins/builtin_state.hpp"
#include "builtins/indicator_library.hpp"
#include "builtins/menu_view.hpp"
#include "builtins/tray_host.hpp"
#include "gobject.hpp"
#include "icon.hpp"

namespace orvak::shell::detail {

namespace {

// The theme icon shown until the page gives one.
constexpr const char* fallback_icon = "application-x-executable";

// Only called while an indicator exists, so the library is open.
const IndicatorLibrary& indicator() {
  return **indicator_library();
}

}  // namespace

// The id also becomes part of the icon's file name, so refusing "/" and "." keeps that file inside
// the private folder.
bool valid_tray_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

TrayIcon::TrayIcon(TrayOptions options, std::weak_ptr<WindowRecord> owner)
    : options_(std::move(options)), owner_(std::move(owner)) {}

std::expected<std::shared_ptr<TrayIcon>, std::string> TrayIcon::create(
    TrayOptions options, std::weak_ptr<WindowRecord> owner) {
  if (auto host = status_notifier_host_present(); !host) return std::unexpected(host.error());
  if (auto library = indicator_library(); !library) return std::unexpected(library.error());
  std::shared_ptr<TrayIcon> tray(new TrayIcon(std::move(options), std::move(owner)));
  // From here on an early return destroys `tray`, whose destructor copes with a null indicator and
  // removes what was made so far.
  if (auto made = tray->make_folder(); !made) return std::unexpected(made.error());
  if (auto written = tray->write_icon(); !written) return std::unexpected(written.error());
  tray->indicator_ =
      indicator().new_with_path(tray->options_.id.c_str(), fallback_icon,
                                APP_INDICATOR_CATEGORY_APPLICATION_STATUS, tray->folder_.c_str());
  tray->set_title(tray->options_.title);
  tray->set_tooltip(tray->options_.tooltip);  // also shows the icon file
  tray->set_menu(tray->options_.menu);
  // Comes last, so that the indicator turns active only once it has its title, icon and menu.
  tray->set_visible(tray->options_.visible);
  return tray;
}

TrayIcon::~TrayIcon() {
  if (indicator_) {
    indicator().set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
  }
  if (menu_view_) {
    gtk_widget_destroy(menu_view_);
    g_object_unref(menu_view_);
  }
  remove_folder();
}

std::expected<void, std::string> TrayIcon::make_folder() {
  const std::string base = options_.temp_dir.empty() ? g_get_tmp_dir() : options_.temp_dir;
  std::string pattern = base + "/tray-icon-XXXXXX";
  // mkdtemp makes the folder 0700: only this user (and the host, running as this user) reads it.
  if (!g_mkdtemp_full(pattern.data(), 0700))
    return std::unexpected("the tray icon's folder cannot be made in " + base);
  // Set only on success, so that remove_folder never acts on a folder that was not made. With the
  // base "/tmp" it becomes something like "/tmp/tray-icon-Ab12Cd".
  folder_ = pattern;
  return {};
}

void TrayIcon::remove_folder() {
  // g_rmdir removes only an empty folder, so the file has to go first.
  if (!icon_file_.empty()) g_unlink(icon_file_.c_str());
  icon_file_.clear();
  if (!folder_.empty()) g_rmdir(folder_.c_str());
  folder_.clear();
}

// Writes the current image under a new name, then removes the previous file. Without an image
// icon_file_ stays "", which set_tooltip reads as the fallback icon.
std::expected<void, std::string> TrayIcon::write_icon() {
  const std::string old = icon_file_;
  icon_file_.clear();
  if (options_.icon) {
    auto pixbuf = pixbuf_from_rgba(*options_.icon);
    if (!pixbuf) return std::unexpected(std::string("the tray icon's image is empty"));
    // For the id "mail" the first image is "mail-1.png" and the next "mail-2.png".
    const std::string file = folder_ + "/" + options_.id + "-" + std::to_string(++serial_) + ".png";
    GErrorPtr error;
    if (!gdk_pixbuf_save(pixbuf.get(), file.c_str(), "png", error.out(), nullptr))
      return std::unexpected("the tray icon cannot be written: " + std::string(error.message()));
    icon_file_ = file;
  }
  if (!old.empty()) g_unlink(old.c_str());
  return {};
}

std::expected<void, std::string> TrayIcon::set_icon(std::optional<RgbaImage> icon) {
  options_.icon = std::move(icon);
  if (auto written = write_icon(); !written) return written;
  set_tooltip(options_.tooltip);
  return {};
}

// The library offers no tooltip of the protocol's own; the tooltip becomes the icon's
// accessible description, which hosts give to screen readers and some show on hover.
void TrayIcon::set_tooltip(std::string tooltip) {
  options_.tooltip = std::move(tooltip);
  if (!indicator_) return;
  std::string name = fallback_icon;
  if (!icon_file_.empty()) {
    // The host finds "<name>.png" in the icon theme path, the private folder.
    name = icon_file_.substr(folder_.size() + 1);
    // Cuts off ".png": "/tmp/x/mail-1.png" in the folder "/tmp/x" has become "mail-1.png" and now
    // ends as "mail-1".
    name.resize(name.size() - 4);
  }
  indicator().set_icon_theme_path(indicator_, folder_.c_str());
  indicator().set_icon_full(indicator_, name.c_str(), options_.tooltip.c_str());
}

void TrayIcon::set_title(std::string title) {
  options_.title = std::move(title);
  if (indicator_) indicator().set_title(indicator_, options_.title.c_str());
}

void TrayIcon::set_visible(bool visible) {
  options_.visible = visible;
  if (indicator_) {
    indicator().set_status(indicator_,
                           visible ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
  }
}

// The indicator shows a menu always (its protocol has no icon without one); with no menu of
// the page's, an empty one.
void TrayIcon::set_menu(std::shared_ptr<MenuNode> menu) {
  options_.menu = std::move(menu);
  GtkWidget* view =
      options_.menu ? build_menu(options_.menu, ViewContext{owner_, nullptr}) : gtk_menu_new();
  g_object_ref_sink(view);
  gtk_widget_show(view);
  // The new menu is handed over before the old one is destroyed, so the indicator is not left with
  // a destroyed widget.
  indicator().set_menu(indicator_, GTK_MENU(view));
  if (menu_view_) {
    gtk_widget_destroy(menu_view_);
    g_object_unref(menu_view_);
  }
  menu_view_ = view;
}

std::expected<void, std::string> TrayIcon::set_temp_dir(std::string temp_dir) {
  const std::string old_folder = folder_, old_file = icon_file_, old_dir = options_.temp_dir;
  // make_folder reads the base from the options, so the new value goes in first and is taken back
  // when the folder cannot be made.
  options_.temp_dir = std::move(temp_dir);
  if (auto made = make_folder(); !made) {
    folder_ = old_folder;
    options_.temp_dir = old_dir;
    return made;
  }
  // Emptied so that write_icon sees no previous file; the old one lies in the old folder and is
  // removed below, once the new one is written.
  icon_file_.clear();
  if (auto written = write_icon(); !written) return written;
  if (!old_file.empty()) g_unlink(old_file.c_str());
  g_rmdir(old_folder.c_str());
  set_tooltip(options_.tooltip);
  return {};
}

}  // namespace orvak::shell::detail
