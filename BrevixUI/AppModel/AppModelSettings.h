#pragma once
// The app model's settings-editing area: the rail's undoable setters over the selected output row,
// the drags that become one undo step, remedies, the results over the target
// (AppModelSettings.cpp) and size recipes (AppModelSizeRecipe.cpp). Reached through
// AppModel::settingsEditing(). The batch settings themselves (settings(), applySettings,
// editSettings) are the model's own: every view reads them. The output rows (which row the rail
// edits, several outputs, the settings in effect for a picture) are AppModelOutputRows.h's.

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/AppModel/AppModelTypes.h"

#include "BrevixCore/Input/Diagnosis.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QHash>
#include <QString>

#include <optional>

class AppModelSettings final : public AppModelArea
{
    Q_OBJECT
public:
    using SizeRecipe = AppModelTypes::SizeRecipe;

    using AppModelArea::AppModelArea;

    // The rail's setters and size recipes (AppModelSettings.cpp, AppModelSizeRecipe.cpp).
    // Hands a copy of the settings to the engine.
    void pushSettingsToEngine();
    // setIsAdjusting(false) after true hands over what the continuous edit held back.
    void endAdjusting();
    // The rail's setters, each one undo step ("Crop start", "Format", "Effort", "Quality",
    // "Resize"); the current value changes nothing, except that the long edge is always written.
    void setCropAnchor(std::optional<CropAnchor> anchor);
    void setFormat(OutputFormat format);
    void setEffort(EncoderEffort effort);
    void setQuality(double quality);
    void setLongEdge(int longEdge); // below 640: no limit; at most 8192
    // A drag between these is one undo step, none when it ends where it began.
    void beginQualityDrag();
    void endQualityDrag();
    void beginLongEdgeDrag();
    void endLongEdgeDrag();
    // On the batch itself, unclamped, with the notice "<title> applied to the batch."
    void applyRemedy(const Remedy& remedy);
    // Results above the batch's target.
    int itemsOverTarget() const;

    static SizeRecipe sizeRecipe(const CompressionSettings& settings);
    // Writes a size recipe into an output row's view as one undoable step under `actionName`.
    void applySizeRecipe(SizeRecipe recipe, const std::optional<QString>& output, const QString& actionName);
    void restoreSizeRecipe(const SizeRecipe& recipe); // the selected row, under "Resize"

    // Stored properties; the writers tell observers only of a real change.
    bool isAdjusting() const { return use(m_isAdjusting); }
    const CompressionSettings& qualityBaselineSettings() const { return use(m_qualityBaselineSettings); }
    const std::optional<SizeRecipe>& longEdgeBeforeDrag() const { return use(m_longEdgeBeforeDrag); }
    const std::optional<double>& qualityBeforeDrag() const { return use(m_qualityBeforeDrag); }
    const QHash<QString, int>& keptLongEdge() const { return use(m_keptLongEdge); }
    void setIsAdjusting(bool value);
    void setQualityBaselineSettings(CompressionSettings value);
    void setLongEdgeBeforeDrag(std::optional<SizeRecipe> value);
    void setQualityBeforeDrag(std::optional<double> value);
    void setKeptLongEdge(QHash<QString, int> value);

signals:
    void isAdjustingChanged();
    void qualityBaselineSettingsChanged();
    void longEdgeBeforeDragChanged();
    void keptLongEdgeChanged();

private:
    friend class AppModel;

    bool m_isAdjusting{false};
    CompressionSettings m_qualityBaselineSettings;
    std::optional<SizeRecipe> m_longEdgeBeforeDrag;
    std::optional<double> m_qualityBeforeDrag;
    QHash<QString, int> m_keptLongEdge;
};
