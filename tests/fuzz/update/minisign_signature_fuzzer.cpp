// The signature file comes from the page with the package. Whatever it holds, reading it must not
// crash; a file that it reads must have one spelling only (each base64 line is the canonical
// encoding of its bytes) and must read the same again once written out in its own form.
#include <sodium.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "update/minisign_text.hpp"

namespace {

using orvak::app::minisign::SignatureFile;

std::string base64(const unsigned char* bytes, std::size_t size) {
  std::string text(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

std::string signature_line(const SignatureFile& file) {
  std::vector<unsigned char> bytes = {'E', 'D'};
  bytes.insert(bytes.end(), file.key_id.begin(), file.key_id.end());
  bytes.insert(bytes.end(), file.signature.begin(), file.signature.end());
  return base64(bytes.data(), bytes.size());
}

// Lines end in "\r\n": the reader takes one "\r" off each line, so a trusted comment that ends
// in "\r" keeps it.
std::string written(const SignatureFile& file) {
  return "untrusted comment: written again\r\n" + signature_line(file) +
         "\r\ntrusted comment: " + file.trusted_comment + "\r\n" +
         base64(file.global_signature.data(), file.global_signature.size()) + "\r\n";
}

bool same(const SignatureFile& a, const SignatureFile& b) {
  return a.key_id == b.key_id && a.signature == b.signature &&
         a.trusted_comment == b.trusted_comment && a.global_signature == b.global_signature;
}

// Takes `line` and a line end ("\n" or "\r\n") off the front of `text`.
bool take_line(std::string_view& text, std::string_view line) {
  if (!text.starts_with(line)) return false;
  text.remove_prefix(line.size());
  const std::size_t end = text.starts_with("\r\n") ? 2 : text.starts_with("\n") ? 1 : 0;
  text.remove_prefix(end);
  return end > 0;
}

// `text` is the file that `read` came from, with its base64 lines in their one spelling:
// the untrusted comment, the lines of `read`, and nothing but line ends after them.
bool spelt_canonically(std::string_view text, const SignatureFile& read) {
  text.remove_prefix(text.find('\n') + 1);
  const std::string global = base64(read.global_signature.data(), read.global_signature.size());
  if (!take_line(text, signature_line(read)) ||
      !take_line(text, "trusted comment: " + read.trusted_comment) || !text.starts_with(global)) {
    return false;
  }
  text.remove_prefix(global.size());
  return text.find_first_not_of("\r\n") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return sodium_init() < 0 ? 1 : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvak::app::minisign;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto file = parse_signature_file(text);
  if (!file) return 0;
  if (!spelt_canonically(text, *file)) std::abort();
  const auto again = parse_signature_file(written(*file));
  if (!again || !same(*again, *file)) std::abort();
  return 0;
}
