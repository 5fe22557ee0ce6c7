/*
 * Gives the predefined items their default texts and carries them out. run_predefined() asks the
 * table first: an item with an editing command goes to the webview and never reaches the switch,
 * which handles the window and application actions. Actions that need a window do nothing without
 * one, while quit and about work either way.
 */
#include "builtins/menu_predefined.hpp"

#include <array>
#include <utility>

#include "app_core.hpp"

namespace orvak::shell::detail {

namespace {

struct Entry {
  Predefined item;
  std::string_view text;
  const char* editing_command;  // for the webview, or null
};

// The separator must stay the first row, because entry() falls back to it.
constexpr std::array<Entry, 13> entries = {{
    {Predefined::separator, "", nullptr},
    {Predefined::copy, "Copy", WEBKIT_EDITING_COMMAND_COPY},
    {Predefined::cut, "Cut", WEBKIT_EDITING_COMMAND_CUT},
    {Predefined::paste, "Paste", WEBKIT_EDITING_COMMAND_PASTE},
    {Predefined::select_all, "Select All", WEBKIT_EDITING_COMMAND_SELECT_ALL},
    {Predefined::undo, "Undo", WEBKIT_EDITING_COMMAND_UNDO},
    {Predefined::redo, "Redo", WEBKIT_EDITING_COMMAND_REDO},
    {Predefined::minimize, "Minimize", nullptr},
    {Predefined::maximize, "Maximize", nullptr},
    {Predefined::fullscreen, "Fullscreen", nullptr},
    {Predefined::close_window, "Close Window", nullptr},
    {Predefined::quit, "Quit", nullptr},
    {Predefined::about, "About", nullptr},
}};

const Entry& entry(Predefined item) {
  for (const auto& e : entries)
    if (e.item == item) return e;
  // A value without a row acts as a separator: empty text, no command, and nothing done in the
  // switch.
  return entries[0];
}

void show_about(AppCore& core, GtkWindow* parent) {
  GtkWidget* dialog = gtk_about_dialog_new();
  auto* about = GTK_ABOUT_DIALOG(dialog);
  gtk_about_dialog_set_program_name(about, core.context.info.name.c_str());
  gtk_about_dialog_set_version(about, core.context.info.version.c_str());
  if (parent) gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
  // The dialog is shown without waiting for an answer, so its own response signal has to destroy
  // it.
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

// Reads the state from the GDK window, which exists only once the widget is realized; before that
// the window counts as not fullscreen.
bool fullscreen(GtkWindow* w) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
  return gdk && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN);
}

}  // namespace

std::string_view predefined_text(Predefined item) {
  return entry(item).text;
}

void run_predefined(Predefined item, AppCore& core, WindowRecord* window) {
  GtkWindow* w = window ? window->window : nullptr;
  if (const char* command = entry(item).editing_command) {
    if (window && window->webview)
      webkit_web_view_execute_editing_command(window->webview, command);
    // Returns even when there was no webview to take the command, as editing items have no case
    // below.
    return;
  }
  switch (item) {
    case Predefined::minimize:
      if (w) gtk_window_iconify(w);
      break;
    case Predefined::maximize:
      if (w && gtk_window_is_maximized(w)) {
        gtk_window_unmaximize(w);
      } else if (w) {
        gtk_window_maximize(w);
      }
      break;
    case Predefined::fullscreen:
      if (w && fullscreen(w)) {
        gtk_window_unfullscreen(w);
      } else if (w) {
        gtk_window_fullscreen(w);
      }
      break;
    case Predefined::close_window:
      // Asks for the close as the title bar's button would, so a delete-event handler can still
      // refuse it.
      if (w) gtk_window_close(w);
      break;
    case Predefined::quit:
      core.quit(0);
      break;
    case Predefined::about:
      show_about(core, w);
      break;
    default:
      break;
  }
}

}  // namespace orvak::shell::detail
