// A test of the real `tessary` on a live desktop of its own, 1600 x 1000 unless the test asks for
// another screen: the desktop started before each case, Tessary ended after it.
#pragma once

#include "LiveDesktop.h"

#include <QProcess>

#include <gtest/gtest.h>

class LiveTessaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString failure = desktop.start(screen()); !failure.isEmpty())
            FAIL() << failure.toStdString();
    }

    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
    }

    virtual QSize screen() const { return QSize(1600, 1000); }

    LiveDesktop desktop;
    QProcess tessary;
};
