// One line of text standing at the trailing end of a box that its owner sizes (a value in its
// 48, a turn in at least 28). Main thread.
#pragma once

#include "BrevixUI/SettingsRail/RailTextLine.h"

struct TrailingText
{
    QWidget* box;
    RailTextLine* line;

    TrailingText(const QString& text, RailTextLine::Style style, DefaultsStore& store, QWidget* parent);
};
