// Test entry: every test program gets a real QApplication on the offscreen
// platform, so screens can be driven with QTest without a display, and a Firebird lock
// folder of its own (TravasFirebird.h).
#include "TravasFirebird.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testsupport::TravasFirebird travas;
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
