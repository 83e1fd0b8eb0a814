#pragma once
// The app model's watermarks area: the saved-watermark library and its store, the batch's choice
// from it, the chooser's rows, deleting a row with the marks taken from it, the logo panel and a
// picture's place for the counter token (AppModelWatermarks.cpp). Reached through
// AppModel::watermarks().
//
// A mark taken from the library carries its row's id (libraryID): saving a row updates every
// mark in use with that id, deleting it takes those marks off. Every change of the library,
// the batch's mark and a picture's own mark is undoable; the library is stored whole.

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/WatermarkPicker/WatermarkMenuRow.h"

#include "BrevixCore/Watermark/SavedWatermark.h"
#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixCore/Watermark/WatermarkStoring.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class AppModelWatermarks final : public AppModelArea
{
    Q_OBJECT
public:
    using AppModelArea::AppModelArea;

    // The batch's menu: none takes the mark off; a row's id puts on its mark; an unknown id does
    // nothing. Undoable as "Pick Watermark".
    void pickWatermark(const std::optional<QUuid>& id);
    // Sets the batch's mark, ending a slider drag first; undo and redo alternate under the name.
    void setBatchWatermark(const std::optional<Watermark>& mark, const QString& actionName);
    // Replaces the library and stores it; undo and redo alternate under the name.
    void setSavedWatermarks(const QList<SavedWatermark>& library, const QString& actionName);
    // The library row the batch's mark is (by its link, else by design); none for no or a custom mark.
    std::optional<SavedWatermark> batchSavedWatermark() const;
    QList<WatermarkMenuRow> batchWatermarkRows() const;
    // Deletes a row; the batch's mark and pictures' own marks taken from it go too (a picture
    // keeps an own choice of no mark). One "Delete Watermark" step.
    void deleteWatermark(const QUuid& id);
    // The open panel for a logo picture; the file chosen, none when cancelled.
    std::optional<QString> chooseWatermarkLogo();
    // A picture's place in the batch for the counter token: its index (0 when absent) and the
    // number of pictures, at least 1.
    Watermark::BatchPlace position(int id) const;

    // Stored properties; the writer tells observers only of a real change.
    const QList<SavedWatermark>& savedWatermarks() const { return use(m_savedWatermarks); }
    const std::shared_ptr<WatermarkStoring>& watermarkStore() const { return use(m_watermarkStore); }
    void setSavedWatermarks(QList<SavedWatermark> value);

signals:
    void savedWatermarksChanged();

private:
    friend class AppModel; // gives the store at construction

    QList<SavedWatermark> m_savedWatermarks;
    std::shared_ptr<WatermarkStoring> m_watermarkStore;
};
