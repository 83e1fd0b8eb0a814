// Lists every control in a window with the words its hover tip speaks, or the exemption that
// says why it has none, so that a control with neither can be found. It reads the widget tree and
// painted regions and changes nothing.
//
// Controls: buttons, sliders (scroll bars are not controls), combo boxes ("menu"), line edits and
// spin boxes ("textField"), painted regions that say they are controls, and any widget that names
// its kind in the property kindProperty (a switch says "toggle"). The walk stops at a control:
// what is inside it belongs to it. Windows of their own (popups) are not part of the tree.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

class QWidget;

namespace PointerCensus {

enum class Kind { button, toggle, slider, menu, textField };
inline constexpr std::array<Kind, 5> allKinds{Kind::button, Kind::toggle, Kind::slider, Kind::menu, Kind::textField};

QString rawValue(Kind kind);
std::optional<Kind> kindFromRawValue(const QString& text); // exactly the five raw values

// The widget property by which a custom control names its kind (a raw value).
inline constexpr const char* kindProperty = "censusKind";

struct Answer
{
    std::optional<QString> spoken;    // none when the words are empty
    std::optional<QString> exemption;
};

struct Control
{
    Kind kind = Kind::button;
    QRectF frame;                     // in the root's coordinates
    std::optional<QString> tip;
    std::optional<QString> exemption;
    QString name;                     // object name, or the painted region's id

    bool isSilent() const { return !tip && !exemption; }
};

// The widget's kind when it is a control.
std::optional<Kind> classify(const QWidget* widget);

// Every control under `root` (itself included), in tree order. Main thread only.
QList<Control> controls(const QWidget* root);

}
