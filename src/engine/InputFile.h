#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace orbalune::engine {

// The most any file the program takes in may hold: a level, a table, a script. The largest
// level the editor makes (256 x 256 cells) is about half a MiB.
inline constexpr std::uintmax_t kMaxInputBytes = std::uintmax_t{16} << 20U;

// Why `path` is not read as input, from its directory entry alone; empty when it may be.
// Folders, pipes and devices are refused before they are opened, so none can block a read or
// never end.
std::string CheckInputFile(const std::filesystem::path& path,
                           std::uintmax_t maxBytes = kMaxInputBytes);

// A regular file of at most `maxBytes`, whole; false with the reason (which does not repeat
// the path) otherwise. A file that grows while it is read stops at the limit.
bool ReadInputFile(const std::filesystem::path& path, std::string& text, std::string& error,
                   std::uintmax_t maxBytes = kMaxInputBytes);

// A stream (standard input) up to its end, at most `maxBytes`; false with the reason otherwise.
bool ReadInputStream(std::istream& in, std::string& text, std::string& error,
                     std::uintmax_t maxBytes = kMaxInputBytes);

}  // namespace orbalune::engine
