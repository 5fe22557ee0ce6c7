// The sign-in directory that all of the maker's desktop applications of one user share, the
// wall clock in Unix milliseconds, and the sign-out stamp kept in that directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace orvak::signin {

inline constexpr std::string_view lock_file_name = "device.lock";
inline constexpr std::string_view stamp_file_name = "signed-out-at";

// Where the sign-in directory lies. Reads the environment on every call; touches no file.
std::filesystem::path signin_dir();

// The directory's last name, "orvak-signin-" and 8 hex digits of the hash of `home`
// (nullopt: HOME unset or not UTF-8, which hashes no bytes).
std::string signin_dir_name(std::optional<std::string_view> home);

// 64-bit FNV-1a.
std::uint64_t fnv1a_64(std::string_view bytes);

// Wall-clock time in Unix milliseconds; 0 before 1970.
std::int64_t now_unix_ms();

// The stamp in "signed-out-at" of `dir`; 0 on any failure. Takes no lock.
std::int64_t read_signed_out_at(const std::filesystem::path& dir);

// The stamp text's strict form: optional Unicode white space around an optional "+" or "-"
// and one or more ASCII digits that fit into 64 bits.
std::optional<std::int64_t> parse_signed_out_at(std::string_view content);

// True when `dir` exists (following links) and belongs to the effective user.
bool owned_by_current_user(const std::filesystem::path& dir);

}  // namespace orvak::signin
