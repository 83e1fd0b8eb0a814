#pragma once
// The crop stage of the app model's cropping picture: the picture under its crop frame, the
// dimmed surround, the frame's border and composition guide, the output size above the frame,
// and one accessibility element "Crop" whose actions move and scale the crop. A thin painter of
// CropStage::layout; the picture comes from CropPictureLoader, never decoded here.
//
// The stage follows the model: a new cropping picture starts a fresh stage (its frame fill and
// any draft box reset, its picture loaded again), a new orientation reloads the picture, and the
// guide follows the "cropOverlay" preference as soon as it changes.

#include "BrevixUI/CropStage/CropPictureLoader.h"
#include "BrevixUI/CropStage/CropStageLayout.h"

#include <QImage>
#include <QWidget>

#include <optional>

class AppModel;
class DefaultsStore;

class CropStageView : public QWidget
{
    Q_OBJECT
public:
    CropStageView(AppModel& model, DefaultsStore& defaults, QWidget* parent = nullptr);
    // For tests and proofs: a loader with its own decoding.
    CropStageView(AppModel& model, DefaultsStore& defaults, CropPictureLoader* loader, QWidget* parent = nullptr);

    CropStage::Layout currentLayout() const;
    const CropChoice& crop() const { return m_crop; }
    bool hasPicture() const { return !m_picture.isNull(); }
    CropOverlay overlay() const;

    // The accessibility element's actions.
    void nudge(int dx, int dy);
    void stepScale(bool tighter);
    QString accessibilityValue() const;
    QRectF accessibilityRect() const { return currentLayout().frame; }

signals:
    // A new picture (or none) is in place.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void refresh();
    void store(const CropChoice& crop);
    void pictureLoaded(const CropPicture& picture);
    void paintPicture(QPainter& painter, const CropStage::Layout& layout) const;
    void paintFrame(QPainter& painter, const QRectF& frame) const;
    void paintReadout(QPainter& painter, const CropStage::Layout& layout) const;

    AppModel& m_model;
    DefaultsStore& m_defaults;
    CropPictureLoader* m_loader;

    std::optional<int> m_identity;
    std::optional<Orientation> m_loadedOrientation;
    QString m_sourcePath;
    QImage m_picture;
    std::optional<QSizeF> m_pictureSize;
    CropChoice m_crop;
    std::optional<PixelBox> m_fixedBox;
    double m_angle = 0;
    bool m_lockAspect = true; // edge handles only for a custom shape whose aspect is free
    // Resized by the gestures; reset for every new picture.
    double m_frameFill = 1;
    std::optional<PixelBox> m_draftBox;
    std::optional<QRectF> m_freeFrame;
};

// The stage-content slot's maker while a crop is open.
QWidget* makeCropStageView(AppModel& model, DefaultsStore& defaults, QWidget* parent);
