// The strip across the top of the main window, as plain values: which controls it shows and how
// (enabled, active, spoken names, hover-tip exemptions, design-contract tags), and where every
// part lies for a width, from the parts' own sizes. The widget (TopBar) paints and places what
// this says; tests read it without a window.
#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace TopBars {

inline constexpr double height = 52;
inline constexpr double sidePadding = 16;
inline constexpr double rowSpacing = 12;
inline constexpr double leadInWidth = 60;
inline constexpr double undoLead = 4;       // extra room before Undo
inline constexpr double undoSpacing = 4;    // between Undo and Redo
inline constexpr double minimumStretch = 12;
inline constexpr double clusterSpacing = 12;
inline constexpr double ruleHeight = 1;
// The search field and the empty room after it: the padded box is what is centred, so the field
// sits left of the strip's centre line.
inline constexpr QSizeF fieldSize{360, 28};
inline constexpr double fieldTrail = 301;
// The room the field's widget takes around its box, for its glow ring.
inline constexpr double fieldGlow = 3;

inline constexpr double wordmarkSize = 13;
inline constexpr const char* wordmark = "Tessary";

enum class Control { undo, redo, clearAll, help, lock };
enum class Kind { glyph, word, ring };

struct Button
{
    Control control = Control::undo;
    Kind kind = Kind::glyph;
    QString label;           // the symbol's name, or the words shown
    bool enabled = true;
    bool active = false;     // the ring's open look
    QString spokenName;
    QString exemption;       // why the control shows no hover tip
    QString probeTag;        // empty: not tagged
    QString probeText;

    bool operator==(const Button&) const = default;
};

// What the strip reads of the model and of its own two popover flags.
struct Inputs
{
    bool hasPictures = false;
    bool canUndo = false;
    bool canRedo = false;
    std::optional<QString> undoTitle; // the undo manager's menu title while it can undo
    std::optional<QString> redoTitle;
    bool helpShown = false;
    bool lockShown = false;
};

struct Plan
{
    QList<Button> undoGroup; // Undo, Redo
    QList<Button> cluster;   // "Clear all" while there are pictures, "?", the lock

    const Button* button(Control control) const;
    bool operator==(const Plan&) const = default;
};

Plan plan(const Inputs& inputs);

// The sizes the widgets ask for at the current text scale.
struct PartSizes
{
    QSizeF field = fieldSize; // larger with larger text
    double trail = fieldTrail; // the rail and its rule, wider with larger text
    QSizeF wordmark;
    QSizeF undo, redo;
    QSizeF clearAll, help, lock;
};

struct Geometry
{
    QRectF field;        // the field's own box
    QRectF fieldWidget;  // the box grown by its glow margin, for the field's widget
    QRectF wordmark;
    QRectF undo, redo;
    std::optional<QRectF> clearAll;
    QRectF help, lock;
    QRectF rule;
};

// Where everything lies in a strip `width` wide. The row is laid out from both ends: the leading
// items keep their sizes and the flexible room between the groups gives way first.
Geometry layout(double width, const PartSizes& sizes, bool hasClearAll);

}
