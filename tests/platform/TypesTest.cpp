#include "platform/Types.h"

#include <gtest/gtest.h>

namespace {

TEST(CharCountTest, CountsCodePoints) {
    EXPECT_EQ(vcl::CharCount(""), 0U);
    EXPECT_EQ(vcl::CharCount("12"), 2U);
    EXPECT_EQ(vcl::CharCount("FPÜ"), 3U);
    EXPECT_EQ(vcl::CharCount("ÄÖ"), 2U);
}

} // namespace
