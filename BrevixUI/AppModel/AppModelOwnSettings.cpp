// A picture's own settings: the rail's picture scope (which picture, when it is available, when it
// is in effect), editing one own field with undo, the model's held copy and how it reaches the
// engine, going back to the batch's values, the picture's own watermark, the picture menu's
// format and quality, the notes that count pictures with own values, and the re-measure after the
// engine took a change of one picture.

#include "BrevixUI/AppModel/AppModelOwnSettings.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/WatermarkPicker/WatermarkPopupRows.h"

#include "BrevixUI/AppModel/AskChain.h"

#include "BrevixCore/Watermark/WatermarkLibrary.h"

#include "Platform/Threads/ThenOn.h"

#include <algorithm>

namespace {

const QString ownSettingsStep = QStringLiteral("Own Settings");
const QString useBatchSettingsStep = QStringLiteral("Use Batch Settings");

// One own field of the focused picture, while the picture scope is in effect. Only a picture's
// first own value files a step ("Own Settings"), whose undo puts the empty settings back: one Undo
// returns the picture to the batch with every own edit made since. That undo is a change like any
// other (changeOwn), so it files the Redo that brings those edits back, and the two alternate.
void editFocusedOwn(AppModel& model, const std::function<void(PictureSettings&)>& edit)
{
    if (!model.ownSettings().isPictureScope())
        return;
    const std::optional<BatchItem> focused = model.ownSettings().focusedPicture();
    if (!focused)
        return;
    const int id = focused->id;
    const PictureSettings before = model.ownSettings().currentOwnSettings(*focused);
    PictureSettings after = before;
    edit(after);
    if (after == before)
        return;
    if (before.isEmpty())
        model.undoing().registerUndo(ownSettingsStep, [before, id](AppModel& m) {
            m.ownSettings().changeOwnSettings(before, id, ownSettingsStep);
        });
    QHash<int, PictureSettings> held = model.ownSettings().heldOwnSettings();
    held.insert(id, after);
    model.ownSettings().setHeldOwnSettings(std::move(held));
    // A slider drag hands the value over when it ends.
    if (!model.settingsEditing().isAdjusting())
        model.ownSettings().pushOwnSettings();
}

// A change of one picture's own settings as one undo step under `actionName`. The step's undo is
// such a change too, so it files its redo, and Undo and Redo alternate any number of times.
void changeOwn(AppModel& model, int id, const PictureSettings& before, const PictureSettings& after,
               const QString& actionName)
{
    if (after == before)
        return;
    model.undoing().registerUndo(actionName, [before, id, actionName](AppModel& m) {
        m.ownSettings().changeOwnSettings(before, id, actionName);
    });
    model.ownSettings().holdOwnSettings(after, id);
}

// A picture menu's choice for the picture it was opened on, needing no scope; refused while the
// batch's extra outputs put own settings on hold.
void menuChoice(AppModel& model, const BatchItem& item, const QString& actionName,
                const std::function<void(PictureSettings&)>& choose)
{
    if (model.settings().hasOutputs())
        return;
    const PictureSettings before = model.ownSettings().currentOwnSettings(item);
    PictureSettings after = before;
    choose(after);
    changeOwn(model, item.id, before, after, actionName);
}

} // namespace

std::optional<BatchItem> AppModelOwnSettings::focusedPicture() const
{
    MainThread::require("AppModelOwnSettings::focusedPicture");
    const std::optional<int> id = model().focusedPictureID();
    return id ? model().item(*id) : std::nullopt;
}

bool AppModelOwnSettings::pictureScopeAvailable() const
{
    MainThread::require("AppModelOwnSettings::pictureScopeAvailable");
    return model().focusedPictureID() && !model().settings().hasOutputs();
}

bool AppModelOwnSettings::isPictureScope() const
{
    MainThread::require("AppModelOwnSettings::isPictureScope");
    return model().railScope() == RailScope::picture && pictureScopeAvailable();
}

PictureSettings AppModelOwnSettings::currentOwnSettings(const BatchItem& item) const
{
    MainThread::require("AppModelOwnSettings::currentOwnSettings");
    return m_heldOwnSettings.value(item.id, item.ownSettings);
}

PictureSettings AppModelOwnSettings::focusedOwnSettings() const
{
    const std::optional<BatchItem> focused = focusedPicture();
    return focused ? currentOwnSettings(*focused) : PictureSettings();
}

std::optional<CompressionSettings> AppModelOwnSettings::pictureScopeSettings() const
{
    if (!isPictureScope())
        return std::nullopt;
    const std::optional<BatchItem> focused = focusedPicture();
    if (!focused)
        return std::nullopt;
    return currentOwnSettings(*focused).applied(model().settings());
}

void AppModelOwnSettings::setOwnFormat(OutputFormat format)
{
    editFocusedOwn(model(), [format](PictureSettings& own) { own.format = format; });
}

void AppModelOwnSettings::setOwnQuality(double quality)
{
    editFocusedOwn(model(), [quality](PictureSettings& own) { own.quality = quality; });
}

void AppModelOwnSettings::setOwnTargetBytes(qint64 bytes)
{
    editFocusedOwn(model(), [bytes](PictureSettings& own) { own.targetBytes = bytes; });
}

void AppModelOwnSettings::setOwnLongEdge(int longEdge)
{
    editFocusedOwn(model(), [longEdge](PictureSettings& own) { own.maxLongEdge = longEdge; });
}

void AppModelOwnSettings::setOwnEffort(EncoderEffort effort)
{
    editFocusedOwn(model(), [effort](PictureSettings& own) { own.effort = effort; });
}

void AppModelOwnSettings::setOwnFitsUnder(bool on, qint64 bytes)
{
    // Off is an own 0, not an empty field: the picture then has no target even when the batch has.
    editFocusedOwn(model(), [on, bytes](PictureSettings& own) { own.targetBytes = on ? bytes : 0; });
}

void AppModelOwnSettings::holdOwnSettings(const PictureSettings& own, int id)
{
    MainThread::require("AppModelOwnSettings::holdOwnSettings");
    QHash<int, PictureSettings> held = m_heldOwnSettings;
    held.insert(id, own);
    setHeldOwnSettings(std::move(held));
    pushOwnSettings();
}

void AppModelOwnSettings::changeOwnSettings(const PictureSettings& own, int id, const QString& actionName)
{
    MainThread::require("AppModelOwnSettings::changeOwnSettings");
    // A picture removed since the step was filed has nothing left to change.
    const std::optional<BatchItem> found = model().item(id);
    if (!found)
        return;
    changeOwn(model(), id, currentOwnSettings(*found), own, actionName);
}

void AppModelOwnSettings::pushOwnSettings()
{
    MainThread::require("AppModelOwnSettings::pushOwnSettings");
    QList<int> ids = m_heldOwnSettings.keys();
    std::sort(ids.begin(), ids.end()); // batch order is adding order
    for (const int id : std::as_const(ids)) {
        const PictureSettings own = m_heldOwnSettings.value(id);
        const std::optional<BatchItem> published = model().item(id);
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
        QPointer<AppModel> alive(&model());
        model().measuring().setAskChain(
                AskChain::append(model().measuring().askChain(), model().engine(), [alive, own, id](CompressionEngine& engine) {
                    return ThenOn::then(engine.setOwnSettings(own, id),
                            QCoreApplication::instance(), [alive, id](bool wasSaved) {
                                if (!alive)
                                    return;
                                alive->ownSettings().remeasure(id);
                                if (wasSaved)
                                    alive->post(QStringLiteral(
                                            "Changed. The saved file keeps the old settings until you save again."));
                            });
                }));
    }
}

void AppModelOwnSettings::useBatchSettings(PictureSettings::Field field)
{
    MainThread::require("AppModelOwnSettings::useBatchSettings");
    const std::optional<BatchItem> focused = focusedPicture();
    if (!focused)
        return;
    const PictureSettings before = currentOwnSettings(*focused);
    if (!before.isSet(field))
        return;
    changeOwn(model(), focused->id, before, before.clearing(field), QStringLiteral("Use Batch"));
}

void AppModelOwnSettings::useBatchSettings()
{
    MainThread::require("AppModelOwnSettings::useBatchSettings");
    const std::optional<BatchItem> focused = focusedPicture();
    if (!focused)
        return;
    const PictureSettings before = currentOwnSettings(*focused);
    const bool owned = focused->ownsShape;
    if (before.isEmpty() && !owned)
        return;
    const int id = focused->id;
    UndoManager& undo = *model().undoing().undoManager();
    undo.beginGroup(useBatchSettingsStep);
    changeOwn(model(), id, before, PictureSettings(), useBatchSettingsStep);
    // The shape goes back to the batch's too, keeping the picture's custom box for a later return.
    if (owned)
        model().framing().requestPictureShape(std::nullopt, focused->customBox, false, id, useBatchSettingsStep);
    undo.setActionName(useBatchSettingsStep);
    undo.endGroup();
}

void AppModelOwnSettings::setOwnWatermark(const PictureSettings::OwnWatermark& watermark, int id,
                                          const QString& actionName)
{
    MainThread::require("AppModelOwnSettings::setOwnWatermark");
    const std::optional<BatchItem> found = model().item(id);
    if (!found)
        return;
    const PictureSettings before = currentOwnSettings(*found);
    PictureSettings after = before;
    after.watermark = watermark;
    changeOwn(model(), id, before, after, actionName);
}

void AppModelOwnSettings::pickOwnWatermark(const std::optional<QUuid>& savedID)
{
    MainThread::require("AppModelOwnSettings::pickOwnWatermark");
    const std::optional<BatchItem> focused = focusedPicture();
    if (!isPictureScope() || !focused)
        return;
    PictureSettings::OwnWatermark own = PictureSettings::OwnWatermark::noMark();
    if (savedID) {
        const auto row = std::find_if(model().watermarks().savedWatermarks().cbegin(),
                                      model().watermarks().savedWatermarks().cend(),
                                      [&savedID](const SavedWatermark& saved) { return saved.id == *savedID; });
        if (row == model().watermarks().savedWatermarks().cend())
            return;
        own = PictureSettings::OwnWatermark::mark(row->mark);
    }
    setOwnWatermark(own, focused->id, QStringLiteral("Pick Watermark"));
}

std::optional<SavedWatermark> AppModelOwnSettings::ownSavedWatermark() const
{
    const std::optional<CompressionSettings> shown = pictureScopeSettings();
    if (!shown || !shown->watermark)
        return std::nullopt;
    return WatermarkLibrary::row(*shown->watermark, model().watermarks().savedWatermarks());
}

QList<WatermarkMenuRow> AppModelOwnSettings::ownWatermarkRows() const
{
    const std::optional<CompressionSettings> shown = pictureScopeSettings();
    const std::optional<SavedWatermark> saved = ownSavedWatermark();
    return WatermarkPopup::rows(model().watermarks().savedWatermarks(), saved ? std::optional(saved->id) : std::nullopt,
                                shown && shown->watermark);
}

QString AppModelOwnSettings::batchWatermarkLabel() const
{
    MainThread::require("AppModelOwnSettings::batchWatermarkLabel");
    if (!model().settings().watermark)
        return QStringLiteral("None");
    if (const std::optional<SavedWatermark> saved =
                WatermarkLibrary::row(*model().settings().watermark, model().watermarks().savedWatermarks()))
        return saved->name;
    return QStringLiteral("Custom");
}

namespace {

int ownFieldBit(PictureSettings::Field field)
{
    return 1 << int(field);
}

constexpr int ownShapeCountBit = 1 << PictureSettings::allFields.size();

} // namespace

const AppModelOwnSettings::OwnFieldCounts& AppModelOwnSettings::ownFieldCounts() const
{
    const std::pair<quint64, quint64> now{model().snapshotChanges(), m_heldChanges};
    if (m_ownFieldCounts.countedAt == now)
        return m_ownFieldCounts;
    // A picture with settings held for it is counted from those: new held entries count again.
    if (!m_ownFieldCounts.countedAt || m_ownFieldCounts.countedAt->second != m_heldChanges)
        m_ownFieldCounts.bits.forget();
    const auto bitsOf = [](const PictureSettings& own, bool ownsShape) {
        int bits = ownsShape ? ownShapeCountBit : 0;
        for (const PictureSettings::Field field : PictureSettings::allFields)
            bits |= own.isSet(field) ? ownFieldBit(field) : 0;
        return bits;
    };
    // Each picture's own settings are read in place (currentOwnSettings without its copy); only
    // the pictures the snapshot says changed are read again.
    auto& byFields = m_ownFieldCounts.byFields;
    m_ownFieldCounts.bits.follow(
        model().snapshot(),
        [&](const BatchItem& item) {
            const auto held = m_heldOwnSettings.constFind(item.id);
            return bitsOf(held == m_heldOwnSettings.cend() ? item.ownSettings : *held, item.ownsShape);
        },
        [&byFields] { byFields.fill(0); },
        [&byFields](const int* was, int bits) {
            if (was)
                --byFields[size_t(*was)];
            ++byFields[size_t(bits)];
        });
    m_ownFieldCounts.countedAt = now;
    return m_ownFieldCounts;
}

std::optional<QString> AppModelOwnSettings::ownSettingsSummary(const QString& subject,
                                                               const QList<PictureSettings::Field>& fields,
                                                               bool includesShape) const
{
    MainThread::require("AppModelOwnSettings::ownSettingsSummary");
    // Asked by several rail sections after every snapshot: one count of the batch serves them all.
    int asked = includesShape && model().settings().appliesShapeToAll ? ownShapeCountBit : 0;
    for (const PictureSettings::Field field : fields)
        asked |= ownFieldBit(field);
    const OwnFieldCounts& counts = ownFieldCounts();
    int count = 0;
    for (size_t bits = 0; bits < counts.byFields.size(); ++bits)
        count += (int(bits) & asked) ? counts.byFields[bits] : 0;
    if (count == 0)
        return std::nullopt;
    if (model().settings().hasOutputs()) {
        return count == 1 ? QStringLiteral("· 1 picture’s own %1 is on hold").arg(subject)
                          : QStringLiteral("· %1 pictures’ own %2 are on hold").arg(count).arg(subject);
    }
    return count == 1 ? QStringLiteral("· 1 picture has its own %1").arg(subject)
                      : QStringLiteral("· %1 pictures have their own %2").arg(count).arg(subject);
}

bool AppModelOwnSettings::keepsOwnShape(int id) const
{
    MainThread::require("AppModelOwnSettings::keepsOwnShape");
    if (model().settings().hasOutputs())
        return false;
    const std::optional<BatchItem> found = model().item(id);
    if (!found)
        return false;
    if (found->ownsShape)
        return true;
    return isPictureScope() && model().focusedPictureID() == id;
}

bool AppModelOwnSettings::cropStageOffersShapes() const
{
    MainThread::require("AppModelOwnSettings::cropStageOffersShapes");
    if (model().settings().hasOutputs())
        return false;
    return model().settings().appliesShapeToAll ? isPictureScope() : true;
}

void AppModelOwnSettings::setOwnFormat(std::optional<OutputFormat> format, const BatchItem& item,
                                       const QString& actionName)
{
    MainThread::require("AppModelOwnSettings::setOwnFormat");
    menuChoice(model(), item, actionName, [format](PictureSettings& own) { own.format = format; });
}

void AppModelOwnSettings::setOwnQuality(std::optional<double> quality, const BatchItem& item, const QString& actionName)
{
    MainThread::require("AppModelOwnSettings::setOwnQuality");
    menuChoice(model(), item, actionName, [quality](PictureSettings& own) { own.quality = quality; });
}

void AppModelOwnSettings::openOwnSettings(const BatchItem& item)
{
    MainThread::require("AppModelOwnSettings::openOwnSettings");
    model().preview().openPicture(item.id);
    model().setRailScope(RailScope::picture);
}

void AppModelOwnSettings::remeasure(int id)
{
    MainThread::require("AppModelOwnSettings::remeasure");
    // While compress-on-drop is in force the engine compresses the changed picture itself, as the
    // user's work: marking it looked-at-only would show it as never compressed and leave it out of
    // the progress and the finished count.
    if (model().measuring().compressOnDropInForce() || !model().measuring().wantsRemeasure(id) || !model().item(id))
        return;
    model().measuring().setLookedAtOnly(model().measuring().lookedAtOnly() + QSet<int>{id});
    model().measuring().setChangedSinceLooked(model().measuring().changedSinceLooked() + QSet<int>{id});
    model().measuring().setMeasuringNow(model().measuring().measuringNow() + QSet<int>{id});
    model().afterEngine(model().engine()->queue(QSet<int>{id}), [](int) {});
}

// ---- Stored properties ----

void AppModelOwnSettings::setHeldOwnSettings(QHash<int, PictureSettings> value)
{
    ++m_heldChanges;
    assign(m_heldOwnSettings, std::move(value), &AppModelOwnSettings::heldOwnSettingsChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelOwnSettings.cpp"
