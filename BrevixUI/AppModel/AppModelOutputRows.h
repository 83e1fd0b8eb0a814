#pragma once
// The app model's output-rows area: which of the batch's output rows the rail edits, the settings
// as the rail sees them through that row and their write-back, turning several outputs per
// picture on and off, the row the crop stage edits, and the settings and exact box in effect for
// a picture (AppModelOutputRows.cpp). Reached through AppModel::outputRows(). The rail's setters
// over the selected row are in AppModelSettings.h.

#include "BrevixUI/AppModel/AppModelArea.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QString>

#include <optional>

class AppModelOutputRows final : public AppModelArea
{
    Q_OBJECT
public:
    using AppModelArea::AppModelArea;

    // The settings as the rail sees them through the selected output row, and their write-back.
    CompressionSettings outputView() const;
    void updateSelectedOutput(const CompressionSettings& view);
    // Starts the rows afresh from the starters, or drops them; no undo step.
    void setSeveralOutputs(bool on);
    // What turning several outputs on puts on hold: "Own settings on 2 pictures paused", ...
    std::optional<QString> outputsPausedNotice() const;
    // The output row whose crop the crop stage edits; none without rows.
    std::optional<QString> cropOutputID() const;
    // The settings a picture is shown and cropped with (the crop output row's when one is being
    // edited), and the exact box in effect (none when automatic).
    CompressionSettings effectiveSettings(const std::optional<BatchItem>& item) const;
    std::optional<PixelBox> effectiveBox(const std::optional<BatchItem>& item) const;

    // Stored property; the writer tells observers only of a real change.
    const std::optional<QString>& selectedOutputID() const { return use(m_selectedOutputID); }
    void setSelectedOutputID(std::optional<QString> value);

signals:
    void selectedOutputIDChanged();

private:
    std::optional<QString> m_selectedOutputID;
};
