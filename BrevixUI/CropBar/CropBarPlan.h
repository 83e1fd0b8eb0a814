// What the crop bar shows, left to right, and what each control does to the framing: back, the
// picture's own shape (only when the owner offers it), fit or fill, centre, reset, turn or flip,
// the composition guide, apply to the batch and apply, with rules between the groups. Back and
// apply are universal glyphs: they carry an exemption instead of a tip. Pure: the bar and the
// tests read the same plan.
#pragma once

#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Settings/SizeShape.h"

#include <QList>
#include <QString>

#include <optional>

enum class CropBarPart { back, rule, shapeMenu, fitFill, centre, reset, turn, guideMenu, applyToAll, apply };

struct CropBarValues
{
    CropChoice crop;
    int batchCount = 0;
    bool offersShape = false;
    bool searchIsFocused = false;
};

struct CropBarItem
{
    CropBarPart part;
    QString symbol;        // empty for a rule
    QString help;          // the tip and the spoken name
    bool universal = false; // no tip of its own: the glyph says it
    bool enabled = true;
    bool morphs = false;
};

struct CropMenuRow
{
    QString title;
    bool checked = false;
    bool choosable = true;
};

namespace CropBars {

inline constexpr double spacing = 6;
inline constexpr double padding = 4;
inline constexpr double buttonSide = 32;
// The glyphs at 100 %: 13 pt on the plain buttons, 16 pt on the menus and the turn control. Every
// frame of the bar grows as the larger glyph does, so the row stays even at every text size.
inline constexpr double glyphSize = 13;
inline constexpr double menuGlyphSize = 16;
inline constexpr double ruleWidth = 1;
inline constexpr double ruleInset = 4;
inline constexpr double ruleClear = 2;
inline constexpr int hoverMs = 120;
inline constexpr const char* probeTag = "crop.bar";
// The state a menu speaks beside its name, kept as a property: the description belongs to the tip.
inline constexpr const char* spokenValueProperty = "spokenValue";
inline constexpr const char* universalExemption = "the glyph is universal and names its action";

// "Apply to the batch" for exactly one picture, else "Apply to all N".
QString applyToAllHelp(int batchCount);

// The items in order.
QList<CropBarItem> items(const CropBarValues& values);

// Fit becomes fill and fill fit; anchors held to 0...1, the scale to 0.05...1.
CropChoice toggledFit(const CropChoice& crop);
// The anchor at the centre, the same fit, the scale held to 0.05...1.
CropChoice centred(const CropChoice& crop);

// The shapes the menu offers, in order (custom is never offered).
const QList<SizeShape>& offeredShapes();
QString shapeName(SizeShape shape);
// The rows: a ticked, unchoosable "Custom" first when the shape is custom, then the offered
// shapes with the current one ticked. No shape reads as auto.
QList<CropMenuRow> shapeRows(std::optional<SizeShape> own);
QString shapeValue(std::optional<SizeShape> own);

// One row per guide; a row is ticked only when the stored text is its raw value exactly.
QList<CropMenuRow> guideRows(const QString& stored);
// The stored guide's name; "Thirds" for a text that names none.
QString guideValue(const QString& stored);

}
