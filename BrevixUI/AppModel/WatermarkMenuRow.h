#pragma once
// The rows of the rail's watermark picker: "None", the saved watermarks under their heading, and
// "New watermark…". The model builds them for the batch and for the picture in view; the picker
// turns them into menu items.

#include "BrevixCore/Watermark/SavedWatermark.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

struct WatermarkMenuRow
{
    enum class Kind { none, heading, mark, newWatermark, separator };

    Kind kind = Kind::none;
    QString text;            // the heading's text, or the saved watermark's name
    std::optional<QUuid> id; // of the saved watermark
    bool isPicked = false;   // none and mark rows only

    bool operator==(const WatermarkMenuRow&) const = default;

    static WatermarkMenuRow none(bool picked) { return {Kind::none, {}, std::nullopt, picked}; }
    static WatermarkMenuRow heading(const QString& text) { return {Kind::heading, text, std::nullopt, false}; }
    static WatermarkMenuRow mark(const QUuid& id, const QString& name, bool picked) { return {Kind::mark, name, id, picked}; }
    static WatermarkMenuRow newWatermark() { return {Kind::newWatermark, {}, std::nullopt, false}; }
    static WatermarkMenuRow separator() { return {Kind::separator, {}, std::nullopt, false}; }
};

namespace WatermarkPopup {

// "None" (picked exactly when the settings carry no watermark); with saved watermarks a separator,
// the heading "Your watermarks" and one row per saved watermark in library order (picked when its
// id is `picked`); then a separator and "New watermark…".
QList<WatermarkMenuRow> rows(const QList<SavedWatermark>& saved, const std::optional<QUuid>& picked, bool hasMark);

}
