#pragma once
// The rows of the saved-watermark chooser, for the batch and for one picture alike.

#include "BrevixUI/WatermarkPicker/WatermarkMenuRow.h"

#include "BrevixCore/Watermark/SavedWatermark.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace WatermarkPopup {

// "None" (picked when the settings carry no mark); with saved watermarks, a separator, the
// heading "Your watermarks" and one row per watermark in library order (picked when its id is
// `picked`); then a separator and "New watermark…". n watermarks give n + 5 rows, none give 3.
QList<WatermarkMenuRow> rows(const QList<SavedWatermark>& library, const std::optional<QUuid>& picked, bool hasMark);

}
