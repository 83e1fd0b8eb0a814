#pragma once
// The app model's watermark editing area: the watermark editor's one session (the mark being
// edited, the font the font menu points at, the problem a refused save shows), its openers, the
// edits that have rules of their own, what the editor shows, and saving the session as a library
// row (AppModelWatermarkEditing.cpp). Reached through AppModel::watermarkEditing(). The session
// itself (editingWatermark(), setEditingWatermark) is the model's own, as the open pictures are:
// the main window, its keys and menus and most of the editor's controls read no more than it.

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/AppModel/AppModelTypes.h"
#include "BrevixUI/AppModel/WatermarkEditing.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class AppModelWatermarkEditing final : public AppModelArea
{
    Q_OBJECT
public:
    using WatermarkProblem = AppModelTypes::WatermarkProblem;

    using AppModelArea::AppModelArea;

    // Openers: a new text mark, a saved row, a copy of a row (added only when saved), and the
    // "Watermark…" command's mark in effect (nothing while a session is open). Each completes
    // the session through openWatermarkEditing, which links the mark to its row, starts on the
    // picture in view and edits that picture's own mark when the rail is on it.
    void newWatermark();
    void editWatermark(const QUuid& id);
    void duplicateWatermark(const QUuid& id);
    void editCurrentWatermark();
    void openWatermarkEditing(WatermarkEditing editing);
    // Runs after every real change of the session: a shown problem is cleared.
    void editingWatermarkDidChange(const std::optional<WatermarkEditing>& old);
    // The index of the previewed picture (else the cropping one) in the batch; 0 otherwise.
    int defaultEditingPhotoIndex() const;
    bool isEditingWatermark() const;
    // The session's photos: the batch's pictures, or the sample photos while it is empty.
    QList<BatchItem> editingPhotos() const;

    // The session's edits with rules of their own; each does nothing without a session.
    void setEditingKind(Watermark::Kind kind);
    void setEditingName(const QString& name);
    void setEditingQRLabel(const QString& label); // kept only when it fits under the code
    void setEditingPosition(Watermark::Position position);
    void dropEditingMark(double unitX, double unitY);
    void setEditingAcross(bool across);
    void turnEditingMark(int degrees);
    void showEditingPhoto(int id);
    void stepEditingPhoto(int step);

    // What the editor shows: the photo, its token values, and the mark the stage draws (with the
    // font the font menu points at).
    std::optional<BatchItem> editingWatermarkPreviewItem() const;
    Watermark::TokenValues editingWatermarkTokens() const;
    std::optional<Watermark> editorStageMark() const;

    // Checks and saves the session as a library row, puts the saved mark on the batch (or on the
    // picture it was opened for) and on every picture wearing the row, and closes the session;
    // one "Watermark" step. A refusal is shown through watermarkProblem and keeps it open.
    void saveEditedWatermark();

    // Stored properties; the writers tell observers only of a real change.
    const std::optional<QString>& editorFontPreview() const { return use(m_editorFontPreview); }
    const std::optional<WatermarkProblem>& watermarkProblem() const { return use(m_watermarkProblem); }
    void setEditorFontPreview(std::optional<QString> value);
    void setWatermarkProblem(std::optional<WatermarkProblem> value);

signals:
    void editorFontPreviewChanged();
    void watermarkProblemChanged();

private:
    std::optional<QString> m_editorFontPreview;
    std::optional<WatermarkProblem> m_watermarkProblem;
};
