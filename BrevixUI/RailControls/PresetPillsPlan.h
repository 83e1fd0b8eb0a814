// Where the user's preset pills draw what: capsules 32 high, each 8 of padding, a 4 x 4 dot, 6,
// the name and 12 of padding, wrapped by the flow row's arithmetic 6 apart. Names come from
// preset files, so they are shown as plain text on one line: line breaks become spaces and a name
// wider than the row is cut with "…". The pill under the pointer (the selected one too) shows a
// 16 x 16 delete button on its top-trailing corner, 4 to the right and 4 up; the row keeps 4 free
// above and to the right so the button is never cut off. Pills are told apart by id. Pure.
#pragma once

#include "BrevixCore/Presets/CustomPreset.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Theme/Theme.h"

#include <QList>
#include <QRectF>

#include <optional>

enum class PresetPillState { selected, hovered, rest };

struct PresetPillFace
{
    QString id;
    QRectF rect;
    QRectF dot;
    QRectF nameBox;
    QString name; // as drawn: one line, cut to fit
    PresetPillState state = PresetPillState::rest;
    std::optional<QRectF> deleteButton;
};

struct PresetPillInks
{
    QColor capsule;
    QColor text;
    QColor dot;
};

struct PresetPillsPlan
{
    static constexpr double height = 32;
    static constexpr double leading = 8;
    static constexpr double trailing = 12;
    static constexpr double dotSide = 4;
    static constexpr double innerSpacing = 6;
    static constexpr double spacing = 6;
    static constexpr double nameSize = 13; // at 100 %, medium
    static constexpr double deleteSide = 16;
    static constexpr double deleteShift = 4; // right and up
    static constexpr double selectedDotOpacity = 0.65;

    QList<PresetPillFace> pills;
    QSizeF size; // for the width given, the room kept for the delete button included
};

// The name on one line: every kind of line break, and a tab, becomes a space.
QString oneLineName(const QString& name);

PresetPillsPlan planPresetPills(const QList<CustomPreset>& presets, const UIFont& font,
                                const std::optional<QString>& selectedID, const std::optional<QString>& hoveringID,
                                double width);

PresetPillInks presetPillInks(PresetPillState state, const ThemedColor& colors);
