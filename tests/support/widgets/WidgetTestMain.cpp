/*
 * Runs an executable's Google Test cases under one QApplication, each forked case building its own
 * because serving comes first.
 */
#include <QApplication>
#include "Platform/Process/TestRunner.h"
#include "support/ExpectedCases.h"
#include "support/TestForkServer.h"

#include <gtest/gtest.h>

// Tests of widgets need a QApplication (headless unless told otherwise).
int main(int argc, char** argv)
{
    TestForkServer::serveIfAsked(argc, argv);
    const int expectedCases = ExpectedCases::takeFrom(argc, argv);
    // Must precede the QApplication, whose constructor picks the platform plugin; a non-empty
    // value from the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestRunner::markRunning();
    ::testing::InitGoogleTest(&argc, argv);
    return ExpectedCases::checked(expectedCases, RUN_ALL_TESTS());
}
