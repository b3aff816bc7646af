/*
 * Holds one test that passes whenever the binary builds and starts.
 */
#include <gtest/gtest.h>

TEST(ToolsHarness, Builds)
{
    SUCCEED();
}
