// A picture's own settings: the rail's picture scope (which picture, when it is available, when it
// is in effect), editing one own field with undo, the model's held copy and how it reaches the
// engine, going back to the batch's values, the picture's own watermark, the picture menu's
// format and quality, the notes that count pictures with own values, and the re-measure after the
// engine took a change of one picture.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/WatermarkPicker/WatermarkPopupRows.h"

#include "BrevixUI/AppModel/AskChain.h"

#include "BrevixCore/Watermark/WatermarkLibrary.h"

#include <algorithm>

namespace {

const QString ownSettingsStep = QStringLiteral("Own Settings");
const QString useBatchSettingsStep = QStringLiteral("Use Batch Settings");

// One own field of the focused picture, while the picture scope is in effect. Only a picture's
// first own value files a step ("Own Settings"), whose undo puts the empty settings back: one Undo
// returns the picture to the batch with every own edit made since, and offers no Redo.
void editFocusedOwn(AppModel& model, const std::function<void(PictureSettings&)>& edit)
{
    if (!model.isPictureScope())
        return;
    const std::optional<BatchItem> focused = model.focusedPicture();
    if (!focused)
        return;
    const int id = focused->id;
    const PictureSettings before = model.currentOwnSettings(*focused);
    PictureSettings after = before;
    edit(after);
    if (after == before)
        return;
    if (before.isEmpty())
        model.registerUndo(ownSettingsStep, [before, id](AppModel& m) { m.holdOwnSettings(before, id); });
    QHash<int, PictureSettings> held = model.heldOwnSettings();
    held.insert(id, after);
    model.setHeldOwnSettings(std::move(held));
    // A slider drag hands the value over when it ends.
    if (!model.isAdjusting())
        model.pushOwnSettings();
}

// A change of one picture's own settings as one undo step under `actionName`. The step's undo is
// such a change too, so it files its redo, and Undo and Redo alternate any number of times.
void changeOwn(AppModel& model, int id, const PictureSettings& before, const PictureSettings& after,
               const QString& actionName)
{
    if (after == before)
        return;
    model.registerUndo(actionName, [before, id, actionName](AppModel& m) {
        m.changeOwnSettings(before, id, actionName);
    });
    model.holdOwnSettings(after, id);
}

// A picture menu's choice for the picture it was opened on, needing no scope; refused while the
// batch's extra outputs put own settings on hold.
void menuChoice(AppModel& model, const BatchItem& item, const QString& actionName,
                const std::function<void(PictureSettings&)>& choose)
{
    if (model.settings().hasOutputs())
        return;
    const PictureSettings before = model.currentOwnSettings(item);
    PictureSettings after = before;
    choose(after);
    changeOwn(model, item.id, before, after, actionName);
}

} // namespace

std::optional<BatchItem> AppModel::focusedPicture() const
{
    MainThread::require("AppModel::focusedPicture");
    const std::optional<int> id = focusedPictureID();
    return id ? item(*id) : std::nullopt;
}

bool AppModel::pictureScopeAvailable() const
{
    MainThread::require("AppModel::pictureScopeAvailable");
    return focusedPictureID() && !m_settings.hasOutputs();
}

bool AppModel::isPictureScope() const
{
    MainThread::require("AppModel::isPictureScope");
    return m_railScope == RailScope::picture && pictureScopeAvailable();
}

PictureSettings AppModel::currentOwnSettings(const BatchItem& item) const
{
    MainThread::require("AppModel::currentOwnSettings");
    return m_heldOwnSettings.value(item.id, item.ownSettings);
}

PictureSettings AppModel::focusedOwnSettings() const
{
    const std::optional<BatchItem> focused = focusedPicture();
    return focused ? currentOwnSettings(*focused) : PictureSettings();
}

std::optional<CompressionSettings> AppModel::pictureScopeSettings() const
{
    if (!isPictureScope())
        return std::nullopt;
    const std::optional<BatchItem> focused = focusedPicture();
    if (!focused)
        return std::nullopt;
    return currentOwnSettings(*focused).applied(m_settings);
}

void AppModel::setOwnFormat(OutputFormat format)
{
    editFocusedOwn(*this, [format](PictureSettings& own) { own.format = format; });
}

void AppModel::setOwnQuality(double quality)
{
    editFocusedOwn(*this, [quality](PictureSettings& own) { own.quality = quality; });
}

void AppModel::setOwnTargetBytes(qint64 bytes)
{
    editFocusedOwn(*this, [bytes](PictureSettings& own) { own.targetBytes = bytes; });
}

void AppModel::setOwnLongEdge(int longEdge)
{
    editFocusedOwn(*this, [longEdge](PictureSettings& own) { own.maxLongEdge = longEdge; });
}

void AppModel::setOwnEffort(EncoderEffort effort)
{
    editFocusedOwn(*this, [effort](PictureSettings& own) { own.effort = effort; });
}

void AppModel::setOwnFitsUnder(bool on, qint64 bytes)
{
    // Off is an own 0, not an empty field: the picture then has no target even when the batch has.
    editFocusedOwn(*this, [on, bytes](PictureSettings& own) { own.targetBytes = on ? bytes : 0; });
}

void AppModel::holdOwnSettings(const PictureSettings& own, int id)
{
    MainThread::require("AppModel::holdOwnSettings");
    QHash<int, PictureSettings> held = m_heldOwnSettings;
    held.insert(id, own);
    setHeldOwnSettings(std::move(held));
    pushOwnSettings();
}

void AppModel::changeOwnSettings(const PictureSettings& own, int id, const QString& actionName)
{
    MainThread::require("AppModel::changeOwnSettings");
    // A picture removed since the step was filed has nothing left to change.
    const std::optional<BatchItem> found = item(id);
    if (!found)
        return;
    changeOwn(*this, id, currentOwnSettings(*found), own, actionName);
}

void AppModel::pushOwnSettings()
{
    MainThread::require("AppModel::pushOwnSettings");
    QList<int> ids = m_heldOwnSettings.keys();
    std::sort(ids.begin(), ids.end()); // batch order is adding order
    for (const int id : std::as_const(ids)) {
        const PictureSettings own = m_heldOwnSettings.value(id);
        const std::optional<BatchItem> published = item(id);
        if (!published)
            continue;
        // The published value lags behind requests still on their way: going back to it after
        // another value was sent must be sent too, or the engine keeps the other one. Sending a
        // value the engine already has changes nothing there.
        const auto sent = m_ownSettingsSent.constFind(id);
        if (published->ownSettings == own && (sent == m_ownSettingsSent.cend() || *sent == own))
            continue;
        m_ownSettingsSent.insert(id, own);
        // Behind the ask chain, so a picture's measuring and its change reach the engine in the
        // order they were made; the answer is dropped once the model is gone.
        QPointer<AppModel> model(this);
        setAskChain(AskChain::append(m_askChain, m_engine, [model, own, id](CompressionEngine& engine) {
            return engine.setOwnSettings(own, id).then(QCoreApplication::instance(), [model, id](bool wasSaved) {
                if (!model)
                    return;
                model->remeasure(id);
                if (wasSaved)
                    model->post(QStringLiteral("Changed. The saved file keeps the old settings until you save again."));
            });
        }));
    }
}

void AppModel::useBatchSettings(PictureSettings::Field field)
{
    MainThread::require("AppModel::useBatchSettings");
    const std::optional<BatchItem> focused = focusedPicture();
    if (!focused)
        return;
    const PictureSettings before = currentOwnSettings(*focused);
    if (!before.isSet(field))
        return;
    changeOwn(*this, focused->id, before, before.clearing(field), QStringLiteral("Use Batch"));
}

void AppModel::useBatchSettings()
{
    MainThread::require("AppModel::useBatchSettings");
    const std::optional<BatchItem> focused = focusedPicture();
    if (!focused)
        return;
    const PictureSettings before = currentOwnSettings(*focused);
    const bool owned = focused->ownsShape;
    if (before.isEmpty() && !owned)
        return;
    const int id = focused->id;
    UndoManager& undo = *m_undoManager;
    undo.beginGroup(useBatchSettingsStep);
    changeOwn(*this, id, before, PictureSettings(), useBatchSettingsStep);
    // The shape goes back to the batch's too, keeping the picture's custom box for a later return.
    if (owned)
        requestPictureShape(std::nullopt, focused->customBox, false, id, useBatchSettingsStep);
    undo.setActionName(useBatchSettingsStep);
    undo.endGroup();
}

void AppModel::setOwnWatermark(const PictureSettings::OwnWatermark& watermark, int id, const QString& actionName)
{
    MainThread::require("AppModel::setOwnWatermark");
    const std::optional<BatchItem> found = item(id);
    if (!found)
        return;
    const PictureSettings before = currentOwnSettings(*found);
    PictureSettings after = before;
    after.watermark = watermark;
    changeOwn(*this, id, before, after, actionName);
}

void AppModel::pickOwnWatermark(const std::optional<QUuid>& savedID)
{
    MainThread::require("AppModel::pickOwnWatermark");
    const std::optional<BatchItem> focused = focusedPicture();
    if (!isPictureScope() || !focused)
        return;
    PictureSettings::OwnWatermark own = PictureSettings::OwnWatermark::noMark();
    if (savedID) {
        const auto row = std::find_if(m_watermarks->savedWatermarks().cbegin(), m_watermarks->savedWatermarks().cend(),
                                      [&savedID](const SavedWatermark& saved) { return saved.id == *savedID; });
        if (row == m_watermarks->savedWatermarks().cend())
            return;
        own = PictureSettings::OwnWatermark::mark(row->mark);
    }
    setOwnWatermark(own, focused->id, QStringLiteral("Pick Watermark"));
}

std::optional<SavedWatermark> AppModel::ownSavedWatermark() const
{
    const std::optional<CompressionSettings> shown = pictureScopeSettings();
    if (!shown || !shown->watermark)
        return std::nullopt;
    return WatermarkLibrary::row(*shown->watermark, m_watermarks->savedWatermarks());
}

QList<WatermarkMenuRow> AppModel::ownWatermarkRows() const
{
    const std::optional<CompressionSettings> shown = pictureScopeSettings();
    const std::optional<SavedWatermark> saved = ownSavedWatermark();
    return WatermarkPopup::rows(m_watermarks->savedWatermarks(), saved ? std::optional(saved->id) : std::nullopt,
                                shown && shown->watermark);
}

QString AppModel::batchWatermarkLabel() const
{
    MainThread::require("AppModel::batchWatermarkLabel");
    if (!m_settings.watermark)
        return QStringLiteral("None");
    if (const std::optional<SavedWatermark> saved =
                WatermarkLibrary::row(*m_settings.watermark, m_watermarks->savedWatermarks()))
        return saved->name;
    return QStringLiteral("Custom");
}

std::optional<QString> AppModel::ownSettingsSummary(const QString& subject, const QList<PictureSettings::Field>& fields,
                                                    bool includesShape) const
{
    MainThread::require("AppModel::ownSettingsSummary");
    // Asked by several rail sections after every snapshot: each picture's own settings are read
    // in place (currentOwnSettings without its copy).
    const auto count = std::count_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(), [&](const BatchItem& item) {
        const auto held = m_heldOwnSettings.constFind(item.id);
        const PictureSettings& own = held != m_heldOwnSettings.cend() ? *held : item.ownSettings;
        const bool hasField = std::any_of(fields.cbegin(), fields.cend(),
                                          [&own](PictureSettings::Field field) { return own.isSet(field); });
        return hasField || (includesShape && item.ownsShape && m_settings.appliesShapeToAll);
    });
    if (count == 0)
        return std::nullopt;
    if (m_settings.hasOutputs()) {
        return count == 1 ? QStringLiteral("· 1 picture’s own %1 is on hold").arg(subject)
                          : QStringLiteral("· %1 pictures’ own %2 are on hold").arg(count).arg(subject);
    }
    return count == 1 ? QStringLiteral("· 1 picture has its own %1").arg(subject)
                      : QStringLiteral("· %1 pictures have their own %2").arg(count).arg(subject);
}

bool AppModel::keepsOwnShape(int id) const
{
    MainThread::require("AppModel::keepsOwnShape");
    if (m_settings.hasOutputs())
        return false;
    const std::optional<BatchItem> found = item(id);
    if (!found)
        return false;
    if (found->ownsShape)
        return true;
    return isPictureScope() && focusedPictureID() == id;
}

bool AppModel::cropStageOffersShapes() const
{
    MainThread::require("AppModel::cropStageOffersShapes");
    if (m_settings.hasOutputs())
        return false;
    return m_settings.appliesShapeToAll ? isPictureScope() : true;
}

void AppModel::setOwnFormat(std::optional<OutputFormat> format, const BatchItem& item, const QString& actionName)
{
    MainThread::require("AppModel::setOwnFormat");
    menuChoice(*this, item, actionName, [format](PictureSettings& own) { own.format = format; });
}

void AppModel::setOwnQuality(std::optional<double> quality, const BatchItem& item, const QString& actionName)
{
    MainThread::require("AppModel::setOwnQuality");
    menuChoice(*this, item, actionName, [quality](PictureSettings& own) { own.quality = quality; });
}

void AppModel::openOwnSettings(const BatchItem& item)
{
    MainThread::require("AppModel::openOwnSettings");
    m_preview->openPicture(item.id);
    setRailScope(RailScope::picture);
}

void AppModel::remeasure(int id)
{
    MainThread::require("AppModel::remeasure");
    // While compress-on-drop is in force the engine compresses the changed picture itself, as the
    // user's work: marking it looked-at-only would show it as never compressed and leave it out of
    // the progress and the finished count.
    if (compressOnDropInForce() || !wantsRemeasure(id) || !item(id))
        return;
    setLookedAtOnly(m_lookedAtOnly + QSet<int>{id});
    setChangedSinceLooked(m_changedSinceLooked + QSet<int>{id});
    setMeasuringNow(m_measuringNow + QSet<int>{id});
    afterEngine(m_engine->queue(QSet<int>{id}), [](int) {});
}
