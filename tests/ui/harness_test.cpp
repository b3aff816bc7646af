/*
 * One test that passes without checking anything, so a failure here means the test program itself
 * does not build or start.
 */
#include <gtest/gtest.h>

TEST(UiHarness, Builds)
{
    SUCCEED();
}
