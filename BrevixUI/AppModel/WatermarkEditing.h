#pragma once
// The watermark editor's session: the mark being edited, the library row it will be saved to and
// the sample photo it is shown on.

#include "BrevixCore/Watermark/Watermark.h"

#include <QString>
#include <QUuid>

#include <optional>

struct WatermarkEditing
{
    std::optional<QUuid> rowID; // none for a new, duplicated or not yet saved mark
    QString name;               // the name the row will be saved under
    Watermark mark;             // as edited
    std::optional<Watermark> opened; // the saved row's mark as it was opened
    int photoIndex = 0;              // in the editor's photo list
    std::optional<int> forPicture;   // the picture whose own mark is edited; none for the batch

    bool operator==(const WatermarkEditing&) const = default;
};
