// A test of the real `tessary` on a live desktop of its own, 1600 x 1000: the desktop started
// before each case, Tessary ended after it.
#pragma once

#include "LiveDesktop.h"

#include <QProcess>

#include <gtest/gtest.h>

class LiveTessaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString failure = desktop.start(QSize(1600, 1000)); !failure.isEmpty())
            FAIL() << failure.toStdString();
    }

    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
    }

    LiveDesktop desktop;
    QProcess tessary;
};
