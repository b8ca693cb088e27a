#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Core tests run with a Qt application object (timers, fonts, painters) and
// with test-mode standard paths, so nothing touches the real data folders.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Tallora"));
    QCoreApplication::setApplicationName(QStringLiteral("tallora-pos-tests"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
