// The watermark editor's one session: opening it on a new, saved, copied or custom mark, the edits
// that have rules of their own, what the editor shows, and saving it as a library row that every
// mark taken from that row follows.

#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"

#include "BrevixUI/WatermarkPicker/WatermarkSamples.h"

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Watermark/QRMark.h"
#include "BrevixCore/Watermark/WatermarkLibrary.h"

#include <QDateTime>

namespace {

// The session's width share and opacity for a QR code, and for text and logos after one.
constexpr double qrWidthShare = 0.12;
constexpr double qrOpacity = 1.0;
constexpr double markWidthShare = 0.18;
constexpr double markOpacity = 0.7;

int indexOf(const QList<BatchItem>& items, int id)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].id == id)
            return int(i);
    }
    return -1;
}

AppModelWatermarkEditing::WatermarkProblem problemOf(const WatermarkLibrary::Problem& problem)
{
    const QString message = WatermarkLibrary::message(problem);
    if (problem.kind == WatermarkLibrary::Problem::Kind::emptyMark)
        return AppModelWatermarkEditing::WatermarkProblem::content(message);
    return AppModelWatermarkEditing::WatermarkProblem::name(message);
}

}

// ---- Opening ----

void AppModelWatermarkEditing::newWatermark()
{
    MainThread::require("AppModelWatermarkEditing::newWatermark");
    WatermarkEditing editing;
    editing.name = WatermarkLibrary::uniqueName(QStringLiteral("Watermark"), model().watermarks().savedWatermarks());
    editing.mark = Watermark::starter(Watermark::Kind::text);
    openWatermarkEditing(editing);
}

void AppModelWatermarkEditing::editWatermark(const QUuid& id)
{
    MainThread::require("AppModelWatermarkEditing::editWatermark");
    for (const SavedWatermark& row : std::as_const(model().watermarks().savedWatermarks())) {
        if (row.id != id)
            continue;
        WatermarkEditing editing;
        editing.rowID = row.id;
        editing.name = row.name;
        editing.mark = row.mark;
        editing.opened = row.mark;
        openWatermarkEditing(editing);
        return;
    }
}

void AppModelWatermarkEditing::duplicateWatermark(const QUuid& id)
{
    MainThread::require("AppModelWatermarkEditing::duplicateWatermark");
    // The copy joins the library only when it is saved.
    const std::optional<SavedWatermark> copy = WatermarkLibrary::duplicate(id, model().watermarks().savedWatermarks());
    if (!copy)
        return;
    WatermarkEditing editing;
    editing.name = copy->name;
    editing.mark = copy->mark;
    openWatermarkEditing(editing);
}

void AppModelWatermarkEditing::editCurrentWatermark()
{
    MainThread::require("AppModelWatermarkEditing::editCurrentWatermark");
    if (model().editingWatermark())
        return;
    const bool picture = model().ownSettings().isPictureScope();
    std::optional<Watermark> mark;
    if (picture) {
        if (const std::optional<CompressionSettings> scoped = model().ownSettings().pictureScopeSettings())
            mark = scoped->watermark;
    } else {
        mark = model().settings().watermark;
    }
    const std::optional<SavedWatermark> row =
            picture ? model().ownSettings().ownSavedWatermark() : model().watermarks().batchSavedWatermark();
    if (row) {
        editWatermark(row->id);
        return;
    }
    if (!mark) {
        newWatermark();
        return;
    }
    WatermarkEditing editing;
    editing.name = WatermarkLibrary::uniqueName(mark->suggestedName(), model().watermarks().savedWatermarks());
    editing.mark = *mark;
    openWatermarkEditing(editing);
}

void AppModelWatermarkEditing::openWatermarkEditing(WatermarkEditing editing)
{
    MainThread::require("AppModelWatermarkEditing::openWatermarkEditing");
    editing.mark.libraryID = editing.rowID;
    editing.photoIndex = defaultEditingPhotoIndex();
    const std::optional<BatchItem> picture =
            model().ownSettings().isPictureScope() ? model().ownSettings().focusedPicture() : std::nullopt;
    editing.forPicture = picture ? std::optional(picture->id) : std::nullopt;
    model().setEditingWatermark(editing);
}

void AppModelWatermarkEditing::editingWatermarkDidChange(const std::optional<WatermarkEditing>&)
{
    MainThread::require("AppModelWatermarkEditing::editingWatermarkDidChange");
    // A problem is about the session as it was saved; any change makes it stale.
    setWatermarkProblem(std::nullopt);
}

int AppModelWatermarkEditing::defaultEditingPhotoIndex() const
{
    MainThread::require("AppModelWatermarkEditing::defaultEditingPhotoIndex");
    const std::optional<int> id = model().previewItemID() ? model().previewItemID() : model().croppingItemID();
    if (!id)
        return 0;
    return std::max(0, indexOf(model().snapshot().items, *id));
}

bool AppModelWatermarkEditing::isEditingWatermark() const
{
    MainThread::require("AppModelWatermarkEditing::isEditingWatermark");
    return model().editingWatermark().has_value();
}

QList<BatchItem> AppModelWatermarkEditing::editingPhotos() const
{
    MainThread::require("AppModelWatermarkEditing::editingPhotos");
    if (!model().snapshot().items.isEmpty())
        return model().snapshot().items;
    return model().m_services.watermarkSamples ? model().m_services.watermarkSamples() : watermarkSampleItems();
}

// ---- Edits ----

namespace {

// Changes a copy of the open session and stores it; nothing without a session.
template<typename Edit>
void editSession(AppModel& model, Edit edit)
{
    std::optional<WatermarkEditing> editing = model.editingWatermark();
    if (!editing)
        return;
    edit(*editing);
    model.setEditingWatermark(editing);
}

}

void AppModelWatermarkEditing::setEditingKind(Watermark::Kind kind)
{
    MainThread::require("AppModelWatermarkEditing::setEditingKind");
    editSession(model(), [kind](WatermarkEditing& editing) {
        Watermark& mark = editing.mark;
        if (mark.kind == kind)
            return;
        if (kind == Watermark::Kind::qr) {
            mark.widthShare = qrWidthShare;
            mark.opacity = qrOpacity;
            mark.isAcross = false;
            if (mark.initialsFont.isEmpty())
                mark.initialsFont = Watermark::initialsFontName();
        } else if (mark.kind == Watermark::Kind::qr) {
            mark.widthShare = markWidthShare;
            mark.opacity = markOpacity;
        }
        mark.kind = kind;
    });
}

void AppModelWatermarkEditing::setEditingName(const QString& name)
{
    MainThread::require("AppModelWatermarkEditing::setEditingName");
    editSession(model(), [&name](WatermarkEditing& editing) { editing.name = name; });
}

void AppModelWatermarkEditing::setEditingQRLabel(const QString& label)
{
    MainThread::require("AppModelWatermarkEditing::setEditingQRLabel");
    // A label too long to be read under the code is not taken; the old one stays.
    editSession(model(), [&label](WatermarkEditing& editing) {
        if (QRMark::labelFits(editing.mark, label))
            editing.mark.label = label;
    });
}

void AppModelWatermarkEditing::setEditingPosition(Watermark::Position position)
{
    MainThread::require("AppModelWatermarkEditing::setEditingPosition");
    editSession(model(), [position](WatermarkEditing& editing) {
        editing.mark.position = position;
        editing.mark.isAcross = false;
    });
}

void AppModelWatermarkEditing::dropEditingMark(double unitX, double unitY)
{
    MainThread::require("AppModelWatermarkEditing::dropEditingMark");
    if (!model().editingWatermark())
        return;
    const Watermark& mark = model().editingWatermark()->mark;
    if (mark.isAcross && mark.kind != Watermark::Kind::qr)
        return;
    const Watermark::Position position = Watermark::positionAt(unitX, unitY);
    if ((position != mark.position || mark.isAcross) && model().m_services.snapped)
        model().m_services.snapped();
    setEditingPosition(position);
}

void AppModelWatermarkEditing::setEditingAcross(bool across)
{
    MainThread::require("AppModelWatermarkEditing::setEditingAcross");
    editSession(model(), [across](WatermarkEditing& editing) {
        if (editing.mark.kind != Watermark::Kind::qr)
            editing.mark.isAcross = across;
    });
}

void AppModelWatermarkEditing::turnEditingMark(int degrees)
{
    MainThread::require("AppModelWatermarkEditing::turnEditingMark");
    editSession(model(), [degrees](WatermarkEditing& editing) { editing.mark.rotate(degrees); });
}

void AppModelWatermarkEditing::showEditingPhoto(int id)
{
    MainThread::require("AppModelWatermarkEditing::showEditingPhoto");
    if (!model().editingWatermark())
        return;
    const int index = indexOf(editingPhotos(), id);
    if (index < 0)
        return;
    editSession(model(), [index](WatermarkEditing& editing) { editing.photoIndex = index; });
}

void AppModelWatermarkEditing::stepEditingPhoto(int step)
{
    MainThread::require("AppModelWatermarkEditing::stepEditingPhoto");
    if (!model().editingWatermark())
        return;
    const qint64 count = editingPhotos().size();
    if (count == 0)
        return;
    // Wraps at both ends; 64-bit so that no step can overflow.
    editSession(model(), [step, count](WatermarkEditing& editing) {
        editing.photoIndex = int(((qint64(editing.photoIndex) + step) % count + count) % count);
    });
}

// ---- What the editor shows ----

namespace {

// The index of the photo shown: the session's, held inside the list (the batch may have shrunk
// since it was set); none without a session or photos.
std::optional<int> shownIndex(const std::optional<WatermarkEditing>& editing, const QList<BatchItem>& photos)
{
    if (!editing || photos.isEmpty())
        return std::nullopt;
    return std::clamp(editing->photoIndex, 0, int(photos.size()) - 1);
}

}

std::optional<BatchItem> AppModelWatermarkEditing::editingWatermarkPreviewItem() const
{
    MainThread::require("AppModelWatermarkEditing::editingWatermarkPreviewItem");
    // Checked first: without a session, the sample photos need not be drawn.
    if (!model().editingWatermark())
        return std::nullopt;
    const QList<BatchItem> photos = editingPhotos();
    const std::optional<int> index = shownIndex(model().editingWatermark(), photos);
    if (!index)
        return std::nullopt;
    return photos.at(*index);
}

Watermark::TokenValues AppModelWatermarkEditing::editingWatermarkTokens() const
{
    MainThread::require("AppModelWatermarkEditing::editingWatermarkTokens");
    if (!model().editingWatermark())
        return {};
    const QList<BatchItem> photos = editingPhotos();
    const std::optional<int> index = shownIndex(model().editingWatermark(), photos);
    if (!index)
        return {};
    // The counter counts the photo shown among the photos, as the export would count it.
    const Watermark::BatchPlace place{*index, int(photos.size())};
    return Watermark::tokenValues(photos.at(*index).sourceURL, place, QDateTime::currentDateTime());
}

std::optional<Watermark> AppModelWatermarkEditing::editorStageMark() const
{
    MainThread::require("AppModelWatermarkEditing::editorStageMark");
    if (!model().editingWatermark())
        return std::nullopt;
    Watermark mark = model().editingWatermark()->mark;
    if (m_editorFontPreview) {
        if (mark.kind == Watermark::Kind::qr)
            mark.initialsFont = *m_editorFontPreview;
        else
            mark.font = *m_editorFontPreview;
    }
    return mark;
}

// ---- Saving ----

void AppModelWatermarkEditing::saveEditedWatermark()
{
    MainThread::require("AppModelWatermarkEditing::saveEditedWatermark");
    if (!model().editingWatermark())
        return;
    const WatermarkEditing editing = *model().editingWatermark();
    if (editing.mark.isBlank()) {
        setWatermarkProblem(WatermarkProblem::content(
            WatermarkLibrary::message(WatermarkLibrary::Problem::emptyMark())));
        return;
    }
    const QUuid id = editing.rowID ? *editing.rowID : QUuid::createUuid();
    const SavedWatermark row(id, editing.name, editing.mark, CustomPreset::currentAppVersion());
    const WatermarkLibrary::Changed changed = WatermarkLibrary::replace(row, model().watermarks().savedWatermarks());
    if (const auto* problem = std::get_if<WatermarkLibrary::Problem>(&changed)) {
        setWatermarkProblem(problemOf(*problem));
        return;
    }
    const QList<SavedWatermark>& library = std::get<QList<SavedWatermark>>(changed);

    // Every change below files its own "Watermark" action; they fall into one undo group because
    // they are filed in one turn of the event loop.
    const QString actionName = QStringLiteral("Watermark");
    const std::optional<Watermark> batchBefore = model().settings().watermark;
    model().watermarks().setSavedWatermarks(library, actionName);
    Watermark saved = row.mark;
    for (const SavedWatermark& stored : library) {
        if (stored.id == id)
            saved = stored.mark;
    }
    saved.libraryID = id;

    if (editing.forPicture) {
        // A session for one picture puts the mark on that picture only. When the picture has
        // left the batch meanwhile, the row is still saved, but the batch's mark is not replaced
        // by a mark that was meant for one picture.
        if (model().item(*editing.forPicture))
            model().ownSettings().setOwnWatermark(PictureSettings::OwnWatermark::mark(saved), *editing.forPicture,
                                                  actionName);
        // The batch follows the row it wears, like every other mark taken from it.
        if (batchBefore && batchBefore->libraryID == id)
            model().watermarks().setBatchWatermark(saved, actionName);
    } else {
        model().watermarks().setBatchWatermark(saved, actionName);
    }

    const QList<BatchItem> items = model().snapshot().items;
    for (const BatchItem& item : items) {
        const PictureSettings own = model().ownSettings().heldOwnSettings().value(item.id, item.ownSettings);
        if (own.watermark && own.watermark->watermark() && own.watermark->watermark()->libraryID == id)
            model().ownSettings().setOwnWatermark(PictureSettings::OwnWatermark::mark(saved), item.id, actionName);
    }

    model().setEditingWatermark(std::nullopt);
    setEditorFontPreview(std::nullopt);
}

// ---- Stored properties ----

void AppModelWatermarkEditing::setEditorFontPreview(std::optional<QString> value)
{
    assign(m_editorFontPreview, std::move(value), &AppModelWatermarkEditing::editorFontPreviewChanged);
}

void AppModelWatermarkEditing::setWatermarkProblem(std::optional<WatermarkProblem> value)
{
    assign(m_watermarkProblem, std::move(value), &AppModelWatermarkEditing::watermarkProblemChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelWatermarkEditing.cpp"
