// The watermark pop-up's menu as its items: "None" and the saved watermarks choose, the heading is
// disabled, "New watermark…" opens the editor. The last picked row is selected; then the title
// selects the first item carrying it, or, when none does (a mark that matches no saved one), is
// added as a last item of its own that is selected and does nothing. Pure.
#pragma once

#include "BrevixUI/WatermarkPicker/WatermarkMenuRow.h"

#include <QList>

#include <optional>

struct WatermarkPopupItem
{
    enum class Kind { pick, heading, newMark, separator, title };

    Kind kind = Kind::separator;
    QString text;
    std::optional<QUuid> id; // pick items: the saved watermark; none for "None"
    bool enabled = true;

    bool operator==(const WatermarkPopupItem&) const = default;
};

struct WatermarkPopupMenu
{
    QList<WatermarkPopupItem> items;
    std::optional<int> selected; // index into items

    bool operator==(const WatermarkPopupMenu&) const = default;

    static WatermarkPopupMenu make(const QList<WatermarkMenuRow>& rows, const QString& title);
};
