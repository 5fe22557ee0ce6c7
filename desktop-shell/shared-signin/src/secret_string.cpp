/*
 * Keeps text in a growable heap buffer and overwrites that buffer before its memory is given up.
 * Growth, move assignment, clearing and destruction go through the same wipe, over the full
 * capacity, so bytes left beyond the current size go too.
 */
#include "orvak/signin/secret_string.hpp"

#include <string.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvak::signin {

void wipe_bytes(void* data, std::size_t size) {
  // A plain memset just before a free may be optimised away; explicit_bzero is not.
  if (data != nullptr && size > 0) explicit_bzero(data, size);
}

SecretString::SecretString(std::string_view text) {
  reserve(text.size());
  append(text);
}

SecretString::SecretString(SecretString&& other) noexcept
    : data_(std::move(other.data_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

SecretString& SecretString::operator=(SecretString&& other) noexcept {
  if (this != &other) {
    // The assignment below frees the old buffer without clearing it.
    wipe_bytes(data_.get(), capacity_);
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

SecretString::~SecretString() {
  wipe_bytes(data_.get(), capacity_);
}

void SecretString::reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  // One spare byte keeps the text terminated for C interfaces that want a C string.
  auto grown = std::make_unique<char[]>(capacity + 1);
  if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
  grown[size_] = '\0';
  wipe_bytes(data_.get(), capacity_);
  data_ = std::move(grown);
  capacity_ = capacity;
}

void SecretString::append(std::string_view more) {
  if (more.empty()) return;
  // Doubling limits reallocations: with capacity 10 and size 8, adding 5 bytes needs 13 and
  // reserves 20.
  if (size_ + more.size() > capacity_) reserve(std::max(size_ + more.size(), capacity_ * 2));
  std::memcpy(data_.get() + size_, more.data(), more.size());
  size_ += more.size();
  data_[size_] = '\0';
}

void SecretString::clear() {
  wipe_bytes(data_.get(), capacity_);
  size_ = 0;
}

}  // namespace orvak::signin
