#include "common/CExtension.h"

#include <array>
#include <charconv>

namespace orbalune {

namespace {

// to_chars covers the most negative value, which negating by hand would overflow.
template <typename Integer>
std::string Digits(Integer value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

}  // namespace

std::string CExtension::ExToNumStr(int value) {
    return Digits(value);
}

std::string CExtension::ExToNumStr(long value) {
    return Digits(value);
}

std::string CExtension::ExToNumStr(long long value) {
    return Digits(value);
}

}  // namespace orbalune
