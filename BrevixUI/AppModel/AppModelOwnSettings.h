#pragma once
// The app model's own-settings area: the settings a picture has of its own, as the rail's picture
// scope shows and edits them (the focused picture, its own values over the batch's, "Use Batch",
// its own watermark and shape), the values held until the engine has them, and the picture
// menu's own format and quality (AppModelOwnSettings.cpp). Reached through AppModel::ownSettings().

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/WatermarkPicker/WatermarkMenuRow.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Batch/PlaceTally.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/PictureSettings.h"
#include "BrevixCore/Watermark/SavedWatermark.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>
#include <utility>

class AppModelOwnSettings final : public AppModelArea
{
    Q_OBJECT
public:
    using AppModelArea::AppModelArea;

    // The picture the rail's picture scope acts on: the cropping one, else the previewed one,
    // while it is in the batch.
    std::optional<BatchItem> focusedPicture() const;
    // A focused picture exists and the batch has no extra outputs (which put own settings on hold).
    bool pictureScopeAvailable() const;
    bool isPictureScope() const;
    // The model's held entry of the picture, else its own settings as the engine published them.
    PictureSettings currentOwnSettings(const BatchItem& item) const;
    PictureSettings focusedOwnSettings() const;
    // What the rail shows in the picture scope: the focused picture's own settings over the batch's.
    std::optional<CompressionSettings> pictureScopeSettings() const;
    // The rail's edits of one own field; a picture's first own value is one "Own Settings" step,
    // whose undo returns it to the batch with every own edit made since, and whose redo brings
    // them back.
    void setOwnFormat(OutputFormat format);
    void setOwnQuality(double quality);
    void setOwnTargetBytes(qint64 bytes);
    void setOwnLongEdge(int longEdge);
    void setOwnEffort(EncoderEffort effort);
    // "Fit under a size": the own target is the bytes when on, 0 (no target at all) when off.
    void setOwnFitsUnder(bool on, qint64 bytes);
    // Holds the value for the picture and hands it to the engine at once; no undo step.
    void holdOwnSettings(const PictureSettings& own, int id);
    // The picture's own settings become `own` as one undo step under `actionName` (whose undo files
    // the redo); nothing when the picture left the batch.
    void changeOwnSettings(const PictureSettings& own, int id, const QString& actionName);
    // Hands every held entry the engine does not have yet to it, one request after the other.
    void pushOwnSettings();
    // Back to the batch's value of one field ("Use Batch"), or of everything ("Use Batch Settings").
    void useBatchSettings(PictureSettings::Field field);
    void useBatchSettings();
    // One picture's own watermark under the given undo name, whatever the scope.
    void setOwnWatermark(const PictureSettings::OwnWatermark& watermark, int id, const QString& actionName);
    // The picture scope's watermark menu: none for no watermark on this picture, or a saved one.
    void pickOwnWatermark(const std::optional<QUuid>& savedID);
    std::optional<SavedWatermark> ownSavedWatermark() const;
    QList<WatermarkMenuRow> ownWatermarkRows() const;
    // "None", the saved watermark's name, or "Custom".
    QString batchWatermarkLabel() const;
    // "· 3 pictures have their own format", or "… are on hold" while the batch has extra outputs.
    std::optional<QString> ownSettingsSummary(const QString& subject, const QList<PictureSettings::Field>& fields,
                                              bool includesShape) const;
    // Whether crop box edits of the picture are its own.
    bool keepsOwnShape(int id) const;
    bool cropStageOffersShapes() const;
    // A picture menu's format and quality (none: "Same as All") under the given undo name.
    void setOwnFormat(std::optional<OutputFormat> format, const BatchItem& item, const QString& actionName);
    void setOwnQuality(std::optional<double> quality, const BatchItem& item, const QString& actionName);
    // A picture menu's "Other…": opens the picture with the rail on its own settings.
    void openOwnSettings(const BatchItem& item);
    // After the engine took a change of the picture: measures it again when live measuring applies.
    void remeasure(int id);

    // The model's held entries: own settings handed to the engine and not yet published back. A
    // stored property; the writer tells observers only of a real change.
    const QHash<int, PictureSettings>& heldOwnSettings() const { return use(m_heldOwnSettings); }
    void setHeldOwnSettings(QHash<int, PictureSettings> value);

signals:
    void heldOwnSettingsChanged();

private:
    QHash<int, PictureSettings> m_heldOwnSettings;
    quint64 m_heldChanges = 0;
    // How many pictures have each set of own fields (a bit a field, the own shape the last bit),
    // for the snapshot and held entries they were counted from: the rail asks for several counts
    // after every snapshot, and one count answers them all. Each picture's bits are kept by its
    // place, and read again only where the snapshot says it changed (PlaceTally.h).
    struct OwnFieldCounts
    {
        std::optional<std::pair<quint64, quint64>> countedAt; // the snapshot's and held entries' changes
        std::array<int, 1 << (PictureSettings::allFields.size() + 1)> byFields{};
        BatchItems::PlaceTally<int> bits;
    };
    mutable OwnFieldCounts m_ownFieldCounts;
    const OwnFieldCounts& ownFieldCounts() const;
    // The own settings last handed to the engine per picture, so that a value going back to the
    // published one while an earlier request is still on its way is sent too.
    QHash<int, PictureSettings> m_ownSettingsSent;
};
