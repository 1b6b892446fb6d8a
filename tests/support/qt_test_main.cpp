// The main of every Qt test program: one QApplication for the whole run, on
// Qt's offscreen platform unless the environment names another, and
// test::wait_for running Qt's events while it waits.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/test_support.h"

int main(int argc, char** argv) {
    // Also when CTest lists the tests, which it does without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tav::test::set_wait_step([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
