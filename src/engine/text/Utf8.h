#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbalune::engine {

// Code points of a UTF-8 text; a malformed byte becomes U+FFFD, so a bad text still shows.
[[nodiscard]] std::vector<std::uint32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, std::uint32_t cp);
[[nodiscard]] std::string EncodeUtf8(std::span<const std::uint32_t> text);

}  // namespace orbalune::engine
