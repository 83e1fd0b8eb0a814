// The watermark editor's one session: opening it on a new, saved, copied or custom mark, the edits
// that have rules of their own, what the editor shows, and saving it as a library row that every
// mark taken from that row follows.

#include "BrevixUI/AppModel/AppModel.h"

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

AppModel::WatermarkProblem problemOf(const WatermarkLibrary::Problem& problem)
{
    const QString message = WatermarkLibrary::message(problem);
    if (problem.kind == WatermarkLibrary::Problem::Kind::emptyMark)
        return AppModel::WatermarkProblem::content(message);
    return AppModel::WatermarkProblem::name(message);
}

}

// ---- Opening ----

void AppModel::newWatermark()
{
    MainThread::require("AppModel::newWatermark");
    WatermarkEditing editing;
    editing.name = WatermarkLibrary::uniqueName(QStringLiteral("Watermark"), m_savedWatermarks);
    editing.mark = Watermark::starter(Watermark::Kind::text);
    openWatermarkEditing(editing);
}

void AppModel::editWatermark(const QUuid& id)
{
    MainThread::require("AppModel::editWatermark");
    for (const SavedWatermark& row : std::as_const(m_savedWatermarks)) {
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

void AppModel::duplicateWatermark(const QUuid& id)
{
    MainThread::require("AppModel::duplicateWatermark");
    // The copy joins the library only when it is saved.
    const std::optional<SavedWatermark> copy = WatermarkLibrary::duplicate(id, m_savedWatermarks);
    if (!copy)
        return;
    WatermarkEditing editing;
    editing.name = copy->name;
    editing.mark = copy->mark;
    openWatermarkEditing(editing);
}

void AppModel::editCurrentWatermark()
{
    MainThread::require("AppModel::editCurrentWatermark");
    if (m_editingWatermark)
        return;
    const bool picture = isPictureScope();
    std::optional<Watermark> mark;
    if (picture) {
        if (const std::optional<CompressionSettings> scoped = pictureScopeSettings())
            mark = scoped->watermark;
    } else {
        mark = m_settings.watermark;
    }
    const std::optional<SavedWatermark> row = picture ? ownSavedWatermark() : batchSavedWatermark();
    if (row) {
        editWatermark(row->id);
        return;
    }
    if (!mark) {
        newWatermark();
        return;
    }
    WatermarkEditing editing;
    editing.name = WatermarkLibrary::uniqueName(mark->suggestedName(), m_savedWatermarks);
    editing.mark = *mark;
    openWatermarkEditing(editing);
}

void AppModel::openWatermarkEditing(WatermarkEditing editing)
{
    MainThread::require("AppModel::openWatermarkEditing");
    editing.mark.libraryID = editing.rowID;
    editing.photoIndex = defaultEditingPhotoIndex();
    const std::optional<BatchItem> picture = isPictureScope() ? focusedPicture() : std::nullopt;
    editing.forPicture = picture ? std::optional(picture->id) : std::nullopt;
    setEditingWatermark(editing);
}

void AppModel::editingWatermarkDidChange(const std::optional<WatermarkEditing>&)
{
    MainThread::require("AppModel::editingWatermarkDidChange");
    // A problem is about the session as it was saved; any change makes it stale.
    setWatermarkProblem(std::nullopt);
}

int AppModel::defaultEditingPhotoIndex() const
{
    MainThread::require("AppModel::defaultEditingPhotoIndex");
    const std::optional<int> id = m_previewItemID ? m_previewItemID : m_croppingItemID;
    if (!id)
        return 0;
    return std::max(0, indexOf(m_snapshot.items, *id));
}

bool AppModel::isEditingWatermark() const
{
    MainThread::require("AppModel::isEditingWatermark");
    return m_editingWatermark.has_value();
}

QList<BatchItem> AppModel::editingPhotos() const
{
    MainThread::require("AppModel::editingPhotos");
    if (!m_snapshot.items.isEmpty())
        return m_snapshot.items;
    return m_services.watermarkSamples ? m_services.watermarkSamples() : watermarkSampleItems();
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

void AppModel::setEditingKind(Watermark::Kind kind)
{
    MainThread::require("AppModel::setEditingKind");
    editSession(*this, [kind](WatermarkEditing& editing) {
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

void AppModel::setEditingName(const QString& name)
{
    MainThread::require("AppModel::setEditingName");
    editSession(*this, [&name](WatermarkEditing& editing) { editing.name = name; });
}

void AppModel::setEditingQRLabel(const QString& label)
{
    MainThread::require("AppModel::setEditingQRLabel");
    // A label too long to be read under the code is not taken; the old one stays.
    editSession(*this, [&label](WatermarkEditing& editing) {
        if (QRMark::labelFits(editing.mark, label))
            editing.mark.label = label;
    });
}

void AppModel::setEditingPosition(Watermark::Position position)
{
    MainThread::require("AppModel::setEditingPosition");
    editSession(*this, [position](WatermarkEditing& editing) {
        editing.mark.position = position;
        editing.mark.isAcross = false;
    });
}

void AppModel::dropEditingMark(double unitX, double unitY)
{
    MainThread::require("AppModel::dropEditingMark");
    if (!m_editingWatermark)
        return;
    const Watermark& mark = m_editingWatermark->mark;
    if (mark.isAcross && mark.kind != Watermark::Kind::qr)
        return;
    const Watermark::Position position = Watermark::positionAt(unitX, unitY);
    if ((position != mark.position || mark.isAcross) && m_services.snapped)
        m_services.snapped();
    setEditingPosition(position);
}

void AppModel::setEditingAcross(bool across)
{
    MainThread::require("AppModel::setEditingAcross");
    editSession(*this, [across](WatermarkEditing& editing) {
        if (editing.mark.kind != Watermark::Kind::qr)
            editing.mark.isAcross = across;
    });
}

void AppModel::turnEditingMark(int degrees)
{
    MainThread::require("AppModel::turnEditingMark");
    editSession(*this, [degrees](WatermarkEditing& editing) { editing.mark.rotate(degrees); });
}

void AppModel::showEditingPhoto(int id)
{
    MainThread::require("AppModel::showEditingPhoto");
    if (!m_editingWatermark)
        return;
    const int index = indexOf(editingPhotos(), id);
    if (index < 0)
        return;
    editSession(*this, [index](WatermarkEditing& editing) { editing.photoIndex = index; });
}

void AppModel::stepEditingPhoto(int step)
{
    MainThread::require("AppModel::stepEditingPhoto");
    if (!m_editingWatermark)
        return;
    const qint64 count = editingPhotos().size();
    if (count == 0)
        return;
    // Wraps at both ends; 64-bit so that no step can overflow.
    editSession(*this, [step, count](WatermarkEditing& editing) {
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

std::optional<BatchItem> AppModel::editingWatermarkPreviewItem() const
{
    MainThread::require("AppModel::editingWatermarkPreviewItem");
    // Checked first: without a session, the sample photos need not be drawn.
    if (!m_editingWatermark)
        return std::nullopt;
    const QList<BatchItem> photos = editingPhotos();
    const std::optional<int> index = shownIndex(m_editingWatermark, photos);
    if (!index)
        return std::nullopt;
    return photos.at(*index);
}

Watermark::TokenValues AppModel::editingWatermarkTokens() const
{
    MainThread::require("AppModel::editingWatermarkTokens");
    if (!m_editingWatermark)
        return {};
    const QList<BatchItem> photos = editingPhotos();
    const std::optional<int> index = shownIndex(m_editingWatermark, photos);
    if (!index)
        return {};
    // The counter counts the photo shown among the photos, as the export would count it.
    const Watermark::BatchPlace place{*index, int(photos.size())};
    return Watermark::tokenValues(photos.at(*index).sourceURL, place, QDateTime::currentDateTime());
}

std::optional<Watermark> AppModel::editorStageMark() const
{
    MainThread::require("AppModel::editorStageMark");
    if (!m_editingWatermark)
        return std::nullopt;
    Watermark mark = m_editingWatermark->mark;
    if (m_editorFontPreview) {
        if (mark.kind == Watermark::Kind::qr)
            mark.initialsFont = *m_editorFontPreview;
        else
            mark.font = *m_editorFontPreview;
    }
    return mark;
}

// ---- Saving ----

void AppModel::saveEditedWatermark()
{
    MainThread::require("AppModel::saveEditedWatermark");
    if (!m_editingWatermark)
        return;
    const WatermarkEditing editing = *m_editingWatermark;
    if (editing.mark.isBlank()) {
        setWatermarkProblem(WatermarkProblem::content(
            WatermarkLibrary::message(WatermarkLibrary::Problem::emptyMark())));
        return;
    }
    const QUuid id = editing.rowID ? *editing.rowID : QUuid::createUuid();
    const SavedWatermark row(id, editing.name, editing.mark, CustomPreset::currentAppVersion());
    const WatermarkLibrary::Changed changed = WatermarkLibrary::replace(row, m_savedWatermarks);
    if (const auto* problem = std::get_if<WatermarkLibrary::Problem>(&changed)) {
        setWatermarkProblem(problemOf(*problem));
        return;
    }
    const QList<SavedWatermark>& library = std::get<QList<SavedWatermark>>(changed);

    // Every change below files its own "Watermark" action; they fall into one undo group because
    // they are filed in one turn of the event loop.
    const QString actionName = QStringLiteral("Watermark");
    const std::optional<Watermark> batchBefore = m_settings.watermark;
    setSavedWatermarks(library, actionName);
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
        if (item(*editing.forPicture))
            setOwnWatermark(PictureSettings::OwnWatermark::mark(saved), *editing.forPicture, actionName);
        // The batch follows the row it wears, like every other mark taken from it.
        if (batchBefore && batchBefore->libraryID == id)
            setBatchWatermark(saved, actionName);
    } else {
        setBatchWatermark(saved, actionName);
    }

    const QList<BatchItem> items = m_snapshot.items;
    for (const BatchItem& item : items) {
        const PictureSettings own = m_heldOwnSettings.value(item.id, item.ownSettings);
        if (own.watermark && own.watermark->watermark() && own.watermark->watermark()->libraryID == id)
            setOwnWatermark(PictureSettings::OwnWatermark::mark(saved), item.id, actionName);
    }

    setEditingWatermark(std::nullopt);
    setEditorFontPreview(std::nullopt);
}
