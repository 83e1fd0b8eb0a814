// Which of the mark's five values the editor shows and how each row is made: a single placement
// (or any QR code) sets Size, Fade and Inset; a pattern across the picture sets Size and Fade,
// with Angle for the repeat and band patterns and Spacing for the repeat and lattice ones. A
// hidden value keeps what it holds. Each slider goes home to the value a new default mark has,
// whatever the edited mark's kind. The keys step each value on the grid its text shows (whole
// percents, half percents, degrees, quarters), a continuous one too. Pure.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"

#include <QList>
#include <QString>

#include <optional>

struct ValueRowItem
{
    enum class Field { size, fade, inset, angle, spacing };

    Field field;
    QString word;                 // the row's word, also the slider's name
    double Watermark::*member;    // the mark's field the slider sets
    Watermark::Range range;
    std::optional<double> step;   // none: continuous
    double grid;                  // what the value text rounds to, which the keys step on
    double home;                  // where a double-click sends the slider
    QString (*text)(double);      // the value as the row shows it
    QString identifier;           // of the value text

    QString valueText(const Watermark& mark) const { return text(mark.*member); }
};

namespace ValueRowsPlan {

// All five rows in the order they stand when shown.
const QList<ValueRowItem>& allRows();
// The rows shown for a mark spread across the picture or not, in that order.
QList<ValueRowItem::Field> shownFields(bool across, Watermark::Pattern pattern);

}
