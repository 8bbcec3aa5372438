// Test entry: every test program gets a real QApplication on the offscreen
// platform, so screens can be driven with QTest without a display, and a Firebird lock
// folder of its own (TravasFirebird.h). First of all, the environment and folders the build
// wrote beside the program (AmbienteTeste.h): set before the application or a test reads
// them, and inherited by the programs the tests start.
#include "AmbienteTeste.h"
#include "TravasFirebird.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testsupport::carregaAmbiente();
    testsupport::TravasFirebird travas;
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
