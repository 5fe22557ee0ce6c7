/*
 * Resolves an image argument to pixels by its JSON type: an unsigned number is looked up among the
 * calling window's resources, an array is decoded as an encoded image.
 */
#include "builtins/image_argument.hpp"

#include "builtins/arguments.hpp"
#include "builtins/builtin_state.hpp"
#include "builtins/image_data.hpp"

namespace orvak::shell::detail {

std::expected<std::optional<RgbaImage>, std::string> image_argument(BuiltinCall& c,
                                                                    std::string_view key) {
  const nlohmann::json* v = optional_argument(c.call, key);
  if (!v) return std::optional<RgbaImage>{};
  // Zero is unsigned and gets the resource id error; a negative number falls through to the error
  // that names both accepted forms.
  if (v->is_number_unsigned()) {
    const auto rid = v->get<std::uint64_t>();
    if (rid == 0 || rid > UINT32_MAX)
      return std::unexpected(invalid_argument(c.call, key, "expected a resource id"));
    auto image = builtins_of(c.caller).resources.get<ImageResource>(static_cast<Rid>(rid));
    if (!image) return std::unexpected(image.error());
    // Copies the pixels, so the image resource stays usable for later calls.
    return (*image)->image;
  }
  if (!v->is_array()) {
    return std::unexpected(
        invalid_argument(c.call, key, "expected an image resource id or an array of bytes"));
  }
  auto bytes = byte_array(c.call, key, *v);
  if (!bytes) return std::unexpected(bytes.error());
  auto image = image_from_encoded(*bytes);
  if (!image) return std::unexpected(image.error());
  return std::move(*image);
}

}  // namespace orvak::shell::detail
