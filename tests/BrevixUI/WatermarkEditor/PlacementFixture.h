#pragma once
// An in-memory app model with a watermark edit open over pictures written for the test, counting
// the placement haptic, for the stage, the Position group and the colour row.

#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/QueueItems.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

class PlacementFixture : public QueueFixture
{
protected:
    QTemporaryDir folder;
    int snaps = 0;
    std::unique_ptr<AppModel> model;

    // A flat picture of a size and grey written as PNG; its path.
    QString writePicture(const QString& name, QSize size, int grey = 90)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(grey, grey, grey));
        const QString path = folder.filePath(name);
        image.save(path, "PNG");
        return path;
    }

    // A model whose batch holds the pictures at `paths`, with a new watermark open on the first.
    void openOver(const QStringList& paths)
    {
        QList<BatchItem> items;
        for (int i = 0; i < paths.size(); ++i) {
            BatchItem item = QueueItems::item(i + 1, QFileInfo(paths[i]).fileName());
            item.sourceURL = paths[i];
            items.append(item);
        }
        AppModel::Services s = services();
        s.snapped = [this] { ++snaps; };
        model = std::make_unique<AppModel>(items, CompressionSettings(), QList<CustomPreset>(), watchStore,
                                           QList<SavedWatermark>(), false, s);
        model->watermarkEditing().newWatermark();
    }
    void open() { openOver({writePicture(QStringLiteral("photo.png"), QSize(300, 200))}); }

    Watermark mark() const { return model->editingWatermark()->mark; }
    void edit(const std::function<void(Watermark&)>& change)
    {
        WatermarkEditing editing = *model->editingWatermark();
        change(editing.mark);
        model->setEditingWatermark(editing);
    }
};
