/*
 * Builds the GTK widgets for a menu tree, records them in the nodes they show, and carries changes
 * of a node to them and activations back. build_shell() makes the outer bar or menu, and fill()
 * and build_item() call each other down the tree. A widget owns a reference to its node, while the
 * node keeps bare widget pointers, which forget_view() drops when the widget is destroyed. An
 * activation either runs a predefined item or becomes an event for the owner's page. The syncing
 * flag mutes that path while a check widget is being set from its node.
 */
#include "builtins/menu_view.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app_core.hpp"
#include "builtins/menu_accelerator.hpp"
#include "builtins/menu_predefined.hpp"
#include "events.hpp"
#include "icon.hpp"

namespace orvak::shell::detail {

namespace {

constexpr const char* node_key = "shell-menu-node";
constexpr int icon_pixels = 16;

void free_node_ref(gpointer data) {
  delete static_cast<std::shared_ptr<MenuNode>*>(data);
}

// The widget keeps its node alive for as long as it is shown anywhere.
void hold(GtkWidget* widget, const std::shared_ptr<MenuNode>& node) {
  // GObject data holds one plain pointer, so the shared_ptr itself lives on the heap and
  // free_node_ref deletes it when the widget is finalized.
  g_object_set_data_full(G_OBJECT(widget), node_key, new std::shared_ptr<MenuNode>(node),
                         free_node_ref);
}

MenuNode* node_of(GtkWidget* widget) {
  auto* ref =
      static_cast<std::shared_ptr<MenuNode>*>(g_object_get_data(G_OBJECT(widget), node_key));
  return ref ? ref->get() : nullptr;
}

// Runs on the destroy signal, which comes before the widget's data is freed, so the node can still
// be reached. It serves item widgets and menu shells alike and so searches both lists.
void forget_view(GtkWidget* widget, gpointer) {
  MenuNode* node = node_of(widget);
  if (!node) return;
  auto& items = node->views().items;
  std::erase_if(items, [widget](const ItemView& v) { return v.item == widget; });
  auto& shells = node->views().shells;
  std::erase_if(shells, [widget](const ShellView& v) { return v.shell == widget; });
}

// The pointer leads into the node's vector and holds only until a view is added or dropped.
ItemView* view_of(MenuNode& node, GtkWidget* widget) {
  for (auto& v : node.views().items)
    if (v.item == widget) return &v;
  return nullptr;
}

void deliver_activation(MenuNode& node) {
  auto owner = node.owner.lock();
  // An item can outlive its webview, as the owner is a weak reference; its activation then goes
  // nowhere.
  if (!owner || !owner->alive) return;
  auto core = owner->core.lock();
  if (!core) return;
  nlohmann::json payload{{"id", node.id}};
  if (node.kind_of() == MenuKind::check) payload["checked"] = node.checked;
  (void)emit_event(*core, owner->label, menu_event, payload.dump());
}

void on_activate(GtkMenuItem* item, gpointer) {
  MenuNode* node = node_of(GTK_WIDGET(item));
  // Setting a check widget from code makes GTK emit activate as well. Without the syncing test,
  // one click would be reported once more for each other view that follows it.
  if (!node || node->views().syncing) return;
  ItemView* view = view_of(*node, GTK_WIDGET(item));
  if (node->kind_of() == MenuKind::check) {
    // GTK's own handler has run by now, so the widget already has its new state and the node takes
    // it over.
    node->checked = gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item));
    refresh_item(*node);  // the other views of the same item
  }
  if (node->kind_of() == MenuKind::predefined) {
    // The action goes to the window this view is shown in, not to the item's owner, since one item
    // may appear in several windows.
    auto window = view ? view->context.window.lock() : nullptr;
    auto owner = node->owner.lock();
    auto core = owner ? owner->core.lock() : nullptr;
    // With the owner gone, the view's window can still lead to the application.
    if (!core && window) core = window->core.lock();
    if (core)
      run_predefined(node->predefined, *core, window && window->alive ? window.get() : nullptr);
    return;
  }
  deliver_activation(*node);
}

// With an accelerator group the key really triggers the item; without one it is only written on
// the label. No accelerator, or a text that cannot be converted, gives key 0, which clears the
// label.
void apply_accelerator(const MenuNode& node, ItemView& view) {
  guint key = 0;
  GdkModifierType mods{};
  if (!node.accelerator.empty()) {
    if (auto text = gtk_accelerator_text(node.accelerator))
      gtk_accelerator_parse(text->c_str(), &key, &mods);
  }
  // The view remembers what was applied last, so a refresh for another reason leaves the
  // accelerator alone.
  if (key == view.key && mods == view.mods) return;
  // The old key must be removed before the view's fields are overwritten, as they are the only
  // record of what was added.
  if (view.context.accel && view.key)
    gtk_widget_remove_accelerator(view.item, view.context.accel, view.key, view.mods);
  view.key = key;
  view.mods = mods;
  if (view.context.accel && key) {
    gtk_widget_add_accelerator(view.item, "activate", view.context.accel, key, mods,
                               GTK_ACCEL_VISIBLE);
  } else {
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(view.label), key, mods);
  }
}

void apply_icon(const MenuNode& node, ItemView& view) {
  GObjectPtr<GdkPixbuf> pixbuf;
  if (node.icon) pixbuf = pixbuf_from_rgba(*node.icon);
  if (!pixbuf) {
    gtk_image_clear(GTK_IMAGE(view.image));
    gtk_widget_hide(view.image);
    return;
  }
  const int w = gdk_pixbuf_get_width(pixbuf.get()), h = gdk_pixbuf_get_height(pixbuf.get());
  if (w > icon_pixels || h > icon_pixels) {
    // Both sides shrink by one factor and smaller icons stay as they are: 64x32 becomes 16x8. For
    // 64x2 the height comes to 0.5, cut to 0, so the lower bound makes it 1.
    const double scale = static_cast<double>(icon_pixels) / std::max(w, h);
    pixbuf = GObjectPtr<GdkPixbuf>::adopt(
        gdk_pixbuf_scale_simple(pixbuf.get(), std::max(1, static_cast<int>(w * scale)),
                                std::max(1, static_cast<int>(h * scale)), GDK_INTERP_BILINEAR));
  }
  gtk_image_set_from_pixbuf(GTK_IMAGE(view.image), pixbuf.get());
  gtk_widget_show(view.image);
}

void apply(MenuNode& node, ItemView& view) {
  std::string text = node.text;
  // The default text stands in only while the node has none of its own.
  if (text.empty() && node.kind_of() == MenuKind::predefined)
    text = std::string(predefined_text(node.predefined));
  gtk_label_set_text(GTK_LABEL(view.label), text.c_str());
  gtk_widget_set_sensitive(view.item, node.enabled);
  if (node.kind_of() == MenuKind::check) {
    node.views().syncing = true;
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(view.item), node.checked);
    node.views().syncing = false;
  }
  apply_accelerator(node, view);
  apply_icon(node, view);
}

void fill(GtkWidget* shell, MenuNode& node, const ViewContext& context);

GtkWidget* build_item(const std::shared_ptr<MenuNode>& node, const ViewContext& context) {
  // A separator gets no node reference and no view entry, so refresh_item() passes it by;
  // refresh_items() still replaces it as a child of its shell.
  if (node->kind_of() == MenuKind::predefined && node->predefined == Predefined::separator) {
    GtkWidget* separator = gtk_separator_menu_item_new();
    gtk_widget_show(separator);
    return separator;
  }
  GtkWidget* item =
      node->kind_of() == MenuKind::check ? gtk_check_menu_item_new() : gtk_menu_item_new();
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* image = gtk_image_new();
  GtkWidget* label = gtk_accel_label_new("");
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
  gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(item), box);
  // Must come before apply(), which hides the image of an item without an icon; showing everything
  // afterwards would bring it back.
  gtk_widget_show_all(item);
  hold(item, node);
  g_signal_connect(item, "destroy", G_CALLBACK(forget_view), nullptr);
  node->views().items.push_back({item, label, image, context});
  // The reference to the last entry is used at once, because filling the submenu below may add
  // views and move the vector.
  apply(*node, node->views().items.back());
  if (node->holds_items()) {
    GtkWidget* submenu = gtk_menu_new();
    fill(submenu, *node, context);
    hold(submenu, node);
    g_signal_connect(submenu, "destroy", G_CALLBACK(forget_view), nullptr);
    node->views().shells.push_back({submenu, context});
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
  } else {
    // Only items without a submenu are connected, so opening a submenu sends the page no event.
    g_signal_connect(item, "activate", G_CALLBACK(on_activate), nullptr);
  }
  return item;
}

void fill(GtkWidget* shell, MenuNode& node, const ViewContext& context) {
  for (const auto& item : node.items())
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), build_item(item, context));
}

GtkWidget* build_shell(GtkWidget* shell, const std::shared_ptr<MenuNode>& menu,
                       const ViewContext& context) {
  hold(shell, menu);
  g_signal_connect(shell, "destroy", G_CALLBACK(forget_view), nullptr);
  menu->views().shells.push_back({shell, context});
  fill(shell, *menu, context);
  return shell;
}

}  // namespace

GtkWidget* build_menu_bar(const std::shared_ptr<MenuNode>& menu, const ViewContext& context) {
  return build_shell(gtk_menu_bar_new(), menu, context);
}

GtkWidget* build_menu(const std::shared_ptr<MenuNode>& menu, const ViewContext& context) {
  return build_shell(gtk_menu_new(), menu, context);
}

void refresh_items(MenuNode& node) {
  // Copies: destroying a child may drop views of this very node (an item shown twice).
  const auto shells = node.views().shells;
  for (const auto& view : shells) {
    // GTK hands out a list of its own, so children can be destroyed while it is walked; the list
    // must be freed afterwards.
    GList* children = gtk_container_get_children(GTK_CONTAINER(view.shell));
    for (GList* c = children; c; c = c->next) gtk_widget_destroy(GTK_WIDGET(c->data));
    g_list_free(children);
    // The stored context gives the new items the same window and accelerator group as the old
    // ones.
    fill(view.shell, node, view.context);
  }
}

void refresh_item(MenuNode& node) {
  // Walks the list in place, which holds as long as apply() neither adds nor drops views.
  for (auto& view : node.views().items) apply(node, view);
}

}  // namespace orvak::shell::detail
