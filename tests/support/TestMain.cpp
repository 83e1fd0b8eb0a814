#include <QGuiApplication>
#include "Platform/Process/TestRunner.h"
#include "support/ExpectedCases.h"
#include "support/TestForkServer.h"

#include <gtest/gtest.h>

// Every test executable runs with a (headless) application object, because QImage text drawing,
// fonts and queued signals need one.
int main(int argc, char** argv)
{
    TestForkServer::serveIfAsked(argc, argv);
    const int expectedCases = ExpectedCases::takeFrom(argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    TestRunner::markRunning();
    ::testing::InitGoogleTest(&argc, argv);
    return ExpectedCases::checked(expectedCases, RUN_ALL_TESTS());
}
