// The main of every Qt test program: one QApplication for the whole run, on
// Qt's offscreen platform unless the environment names another, and
// test::wait_for running Qt's events while it waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "support/test_support.h"

int main(int argc, char** argv) {
    // Also when CTest lists the tests, which it does without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own settings (the file dialog's history) go to a folder of the run,
    // not to the user's configuration.
    QTemporaryDir config;
    if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    tav::test::set_wait_step([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
