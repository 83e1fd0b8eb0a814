// The logo's file name in its row: one line at 13 pt in "text1", shortened in the middle when the
// row is short of room, so both the start of the name and its extension stay in view.
#pragma once

#include "BrevixUI/SettingsRail/RailTextLine.h"

class LogoNameLine : public RailTextLine {
    Q_OBJECT

public:
    static constexpr double textSize = 13;

    LogoNameLine(const QString& name, DefaultsStore& store, QWidget* parent = nullptr);
};
