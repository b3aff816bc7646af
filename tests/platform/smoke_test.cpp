/*
 * Checks that RUVUDUDOR_HOME has a value while tests run.
 */
#include <gtest/gtest.h>
#include <QByteArray>

TEST(TestHarness, UsesATemporaryDataRoot)
{
    EXPECT_FALSE(qgetenv("RUVUDUDOR_HOME").isEmpty());
}
