// The frame the currency, percent and text fields share, from top to bottom 4 px apart: the
// label (caption size, "text2"); the box ("well", radius 12, 12 px side padding, at least
// `controlHeight` tall when single-line) with its border inside: "danger" 2 px with an error
// (even while focused), the accent ink 2 px while focused, else "fieldBorder" 1 px; below it the
// error in "danger", else the hint in "text3", else nothing. An empty error or hint still counts
// as present. Pure.
#pragma once

#include "DesignKit/Environment/EnvironmentValues.h"
#include "DesignKit/Look/UIFont.h"

#include <QRectF>
#include <QString>

#include <optional>

enum class FieldBorder { rest, focused, error };

struct FieldFramePlan
{
    static constexpr double gap = 4;
    static constexpr double sidePadding = 12;
    static constexpr double multilinePadding = 8; // above and below a multi-line editor
    static constexpr double radius = 12;

    UIFont captionFont;
    QRectF labelBox;
    QRectF box;
    QRectF contentBox; // the box less its padding, where the editor row goes
    FieldBorder border = FieldBorder::rest;
    double borderWidth = 1;
    std::optional<QString> below; // the error or the hint
    QString belowToken;           // "danger" or "text3"
    QRectF belowBox;
    QSizeF naturalSize;
};

// `content` is the natural size of what goes inside the box (the editor row).
FieldFramePlan planFieldFrame(const EnvironmentValues& env, bool focused, const std::optional<QString>& hint,
                              const std::optional<QString>& error, QSizeF content, bool multiline, double width);

// The border's colour for the plan's state.
QColor fieldBorderColor(const ThemedColor& colors, FieldBorder border);
