/*
 * Checks that ExToNumStr writes integers as bare decimal digits without separators, including
 * zero, negatives and the limits of its types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "common/CExtension.h"

using orbalune::CExtension;

TEST(CExtension, ExToNumStrIsPlainDigits) {
    EXPECT_EQ(CExtension::ExToNumStr(1234567), "1234567");
    EXPECT_EQ(CExtension::ExToNumStr(-5), "-5");
    EXPECT_EQ(CExtension::ExToNumStr(0), "0");
    EXPECT_EQ(CExtension::ExToNumStr(std::numeric_limits<int>::max()), "2147483647");
    // The smallest value has no positive counterpart in its type, so a conversion that negates
    // first would overflow here.
    EXPECT_EQ(CExtension::ExToNumStr(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(CExtension::ExToNumStr(std::int64_t{9876543210}), "9876543210");
    EXPECT_EQ(CExtension::ExToNumStr(std::numeric_limits<std::int64_t>::max()),
              "9223372036854775807");
    EXPECT_EQ(CExtension::ExToNumStr(std::numeric_limits<std::int64_t>::min()),
              "-9223372036854775808");
    // Where std::int64_t is long, long long is a type of its own and needs this extra call.
    EXPECT_EQ(CExtension::ExToNumStr(std::numeric_limits<long long>::min()),
              "-9223372036854775808");
}
