#pragma once
// A live model over the real engine with three real pictures, the first a 40 × 30 PNG (its pixel
// size is read in the tests), for the crop session, gestures and shapes. `sync` waits until the model's
// copy of the batch shows the framing the engine holds after every request made so far.

#include "AppModelFixture.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

#include "Platform/Undo/UndoManager.h"

#include <QImage>

class FramingFixture : public AppModelFixture
{
protected:
    std::shared_ptr<CompressionEngine> engine = makeEngine();
    std::unique_ptr<AppModel> model = liveModel({QStringLiteral("tessary")}, CompressionSettings(), engine);
    int a = 0;
    int b = 0;
    int c = 0;

    void SetUp() override
    {
        const QString png = dir.filePath(QStringLiteral("wide.png"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(png));
        // The other two are real pictures as well: a picture that cannot be read is never cropped.
        QStringList others;
        for (const QString& name : {QStringLiteral("photo-0.jpg"), QStringLiteral("photo-1.jpg")}) {
            QImage other(24, 24, QImage::Format_RGB32);
            other.fill(Qt::darkYellow);
            others.append(dir.filePath(name));
            ASSERT_TRUE(other.save(others.last(), "JPEG"));
        }
        ASSERT_TRUE(runBatch(*model, QStringList{png} + others));
        a = model->snapshot().items[0].id;
        b = model->snapshot().items[1].id;
        c = model->snapshot().items[2].id;
    }

    // Adds a file that holds no picture and returns its id.
    int addUnreadable()
    {
        const qsizetype before = model->snapshot().items.size();
        EXPECT_TRUE(runBatch(*model, pictures(1, QStringLiteral("unreadable"))));
        EXPECT_GT(model->snapshot().items.size(), before);
        return model->snapshot().items.last().id;
    }

    UndoManager& undo() { return *model->undoing().undoManager(); }
    int steps()
    {
        undo().closeTurnGroup();
        return undo().undoCount();
    }

    static bool sameFraming(const BatchItem& x, const BatchItem& y)
    {
        return x.id == y.id && x.crop == y.crop && x.crops == y.crops && x.orientation == y.orientation
            && x.straighten == y.straighten && x.shapeOverride == y.shapeOverride && x.customBox == y.customBox
            && x.ownsShape == y.ownsShape;
    }
    // The picture as the engine holds it once every earlier request has run.
    BatchItem onEngine(int id)
    {
        const BatchSnapshot now = resultOf(engine->snapshot());
        for (const BatchItem& item : now.items) {
            if (item.id == id)
                return item;
        }
        return {};
    }
    // Waits until the model's pictures carry the framing the engine has now, and the answers to
    // the requests made so far have been applied.
    bool sync()
    {
        const BatchSnapshot now = resultOf(engine->snapshot());
        const bool caughtUp = waitFor([&] {
            const QList<BatchItem>& mine = model->snapshot().items;
            if (mine.size() != now.items.size())
                return false;
            for (qsizetype i = 0; i < mine.size(); ++i) {
                if (!sameFraming(mine[i], now.items[i]))
                    return false;
            }
            return true;
        });
        QCoreApplication::processEvents();
        return caughtUp;
    }
    static CropChoice cropAt(double x, double y, double scale = 0.8)
    {
        CropChoice crop;
        crop.anchorX = x;
        crop.anchorY = y;
        crop.scale = scale;
        return crop;
    }
    static CompressionSettings withRows(const QList<OutputSpec>& rows)
    {
        CompressionSettings settings;
        settings.outputs = rows;
        return settings;
    }
    static OutputSpec row(const QString& id, bool keepsAspect, int width, int height)
    {
        OutputSpec spec;
        spec.id = id;
        spec.name = id.toUpper();
        spec.suffix = QStringLiteral("-") + id;
        spec.keepAspectRatio = keepsAspect;
        spec.resizeWidth = width;
        spec.resizeHeight = height;
        return spec;
    }
};
