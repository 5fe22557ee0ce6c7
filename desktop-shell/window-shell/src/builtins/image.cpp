// The image group: pages make images (RGBA pixels with a size) for menu items and tray icons,
// from pixels, from encoded bytes, or from a file of the application's own.
#include <fstream>

#include "builtins/arguments.hpp"
#include "builtins/builtin.hpp"
#include "builtins/builtin_state.hpp"
#include "builtins/image_data.hpp"
#include "builtins/image_path.hpp"

namespace orvak::shell::detail {
namespace {

// An encoded file is refused past this size, before it is read: no image within the pixel
// budget needs more.
constexpr std::uintmax_t max_file_bytes = image_budget_bytes + (1u << 20);

void answer_new(BuiltinCall& c, std::expected<RgbaImage, std::string> image) {
  if (!image) return c.call.reply.err(image.error());
  auto rid =
      builtins_of(c.caller).resources.add(std::make_shared<ImageResource>(std::move(*image)));
  if (!rid) return c.call.reply.err(rid.error());
  c.call.reply.ok(*rid);
}

// {rgba: [bytes], width, height} -> rid
void new_image(BuiltinCall& c) {
  const nlohmann::json* rgba = optional_argument(c.call, "rgba");
  if (!rgba) return c.call.reply.err(invalid_argument(c.call, "rgba", "missing required key rgba"));
  auto width = required_integer(c.call, "width");
  if (!width) return c.call.reply.err(width.error());
  auto height = required_integer(c.call, "height");
  if (!height) return c.call.reply.err(height.error());
  // Checked before the pixels are copied out of the arguments.
  if (*width > 0 && *height > 0 &&
      static_cast<std::uint64_t>(*width) * static_cast<std::uint64_t>(*height) * 4 >
          image_budget_bytes)
    return c.call.reply.err(image_budget_error(*width, *height));
  auto bytes = byte_array(c.call, "rgba", *rgba);
  if (!bytes) return c.call.reply.err(bytes.error());
  answer_new(c, image_from_rgba(std::move(*bytes), *width, *height));
}

// The encoded image as the call's bytes payload, or {bytes: [bytes]} -> rid
void from_bytes(BuiltinCall& c) {
  if (const auto* raw = std::get_if<Bytes>(&c.call.args))
    return answer_new(c, image_from_encoded(*raw));
  const nlohmann::json* value = optional_argument(c.call, "bytes");
  if (!value)
    return c.call.reply.err(invalid_argument(c.call, "bytes", "missing required key bytes"));
  auto bytes = byte_array(c.call, "bytes", *value);
  if (!bytes) return c.call.reply.err(bytes.error());
  answer_new(c, image_from_encoded(*bytes));
}

// {path} -> rid; only inside the application's own folders.
void from_path(BuiltinCall& c) {
  auto path = required_string(c.call, "path");
  if (!path) return c.call.reply.err(path.error());
  auto real = readable_image_path(*path, c.core.context.info.identifier);
  if (!real) return c.call.reply.err(real.error());
  std::ifstream file(*real, std::ios::binary | std::ios::ate);
  if (!file) return c.call.reply.err("the image file " + *path + " cannot be read");
  const auto size = static_cast<std::uintmax_t>(file.tellg());
  if (size > max_file_bytes) return c.call.reply.err("the image file " + *path + " is too large");
  Bytes data(static_cast<std::size_t>(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size)))
    return c.call.reply.err("the image file " + *path + " cannot be read");
  answer_new(c, image_from_encoded(data));
}

template <class F>
void on_image(BuiltinCall& c, F fn) {
  auto rid = required_rid(c.call);
  if (!rid) return c.call.reply.err(rid.error());
  auto image = builtins_of(c.caller).resources.get<ImageResource>(*rid);
  if (!image) return c.call.reply.err(image.error());
  fn((*image)->image);
}

// {rid} -> the pixels as a bytes payload
void rgba(BuiltinCall& c) {
  on_image(c, [&](const RgbaImage& image) { c.call.reply.ok_bytes(image.pixels); });
}

// {rid} -> {width, height}
void size(BuiltinCall& c) {
  on_image(c, [&](const RgbaImage& image) {
    c.call.reply.ok(nlohmann::json{{"width", image.width}, {"height", image.height}});
  });
}

constexpr Builtin table[] = {
    {"plugin:image|from_bytes", from_bytes},
    {"plugin:image|from_path", from_path},
    {"plugin:image|new", new_image},
    {"plugin:image|rgba", rgba},
    {"plugin:image|size", size},
};

}  // namespace

std::span<const Builtin> image_builtins() {
  return table;
}

}  // namespace orvak::shell::detail
