#pragma once
// One row of the saved-watermark chooser: "None", a heading, a saved watermark, "New watermark…"
// or a separator. Compared case by case and value by value.

#include <QString>
#include <QUuid>

struct WatermarkMenuRow
{
    enum class Kind { none, heading, mark, newMark, separator };

    Kind kind = Kind::separator;
    bool isPicked = false; // none and mark rows
    QString text;          // the heading's text, or the mark's name
    QUuid id;              // mark rows: the saved watermark's id

    bool operator==(const WatermarkMenuRow&) const = default;

    static WatermarkMenuRow none(bool isPicked) { return {Kind::none, isPicked, {}, {}}; }
    static WatermarkMenuRow heading(const QString& text) { return {Kind::heading, false, text, {}}; }
    static WatermarkMenuRow mark(const QUuid& id, const QString& name, bool isPicked)
    {
        return {Kind::mark, isPicked, name, id};
    }
    static WatermarkMenuRow newMark() { return {Kind::newMark, false, {}, {}}; }
    static WatermarkMenuRow separator() { return {}; }
};
