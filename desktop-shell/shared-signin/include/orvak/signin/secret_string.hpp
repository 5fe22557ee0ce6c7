// Bytes that must not outlive their use: refresh tokens, access tokens, tickets, record texts
// and reply bodies. The buffer is zeroed before it is freed, also when it grows.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace orvak::signin {

class SecretString {
 public:
  SecretString() = default;
  explicit SecretString(std::string_view text);
  SecretString(SecretString&& other) noexcept;
  SecretString& operator=(SecretString&& other) noexcept;
  SecretString(const SecretString&) = delete;
  SecretString& operator=(const SecretString&) = delete;
  ~SecretString();

  // A second owner of the same bytes, for the rare place that needs one.
  SecretString clone() const { return SecretString(view()); }

  void append(std::string_view more);
  void append(char c) { append(std::string_view(&c, 1)); }
  void reserve(std::size_t capacity);
  void clear();

  std::string_view view() const { return {data_.get(), size_}; }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool operator==(std::string_view other) const { return view() == other; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Zeroes memory in a way the optimiser keeps.
void wipe_bytes(void* data, std::size_t size);

}  // namespace orvak::signin
