#pragma once
// For the tests of every view: each control in a view carries a hover tip or says why it has
// none. EXPECT_TRUE(noSilentControlHere(&view)) names every control with neither.

#include "BrevixUI/Pointer/PointerCensus.h"

#include <gtest/gtest.h>

#include <QWidget>

inline ::testing::AssertionResult noSilentControlHere(const QWidget* root)
{
    QStringList silent;
    for (const PointerCensus::Control& control : PointerCensus::controls(root)) {
        if (!control.isSilent())
            continue;
        const QRectF f = control.frame;
        silent.append(QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
                          .arg(PointerCensus::rawValue(control.kind), control.name)
                          .arg(f.x())
                          .arg(f.y())
                          .arg(f.width())
                          .arg(f.height()));
    }
    if (silent.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "controls with neither a tip nor an exemption: "
                                         << silent.join(QStringLiteral("; ")).toStdString();
}
