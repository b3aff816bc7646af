// Shared entry of every test binary: offscreen Qt, and a data root of its
// own so that no test ever touches the user's real data.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

#include "desktop/DesktopServices.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("RVD_TEST_SOURCE_DIR"))
        qputenv("RVD_TEST_SOURCE_DIR", RVD_SOURCE_DIR);
    // No test ever plays sound: the synthesizers see no audio device.
    qputenv("RUVUDUDOR_NO_AUDIO", "1");
    QTemporaryDir root;
    qputenv("RUVUDUDOR_HOME", root.path().toUtf8());
    QApplication app(argc, argv);
    app.setApplicationName("ruvududor-tests");
    Ruvududor::desktop::InstallDesktopServices();
    return RUN_ALL_TESTS();
}
