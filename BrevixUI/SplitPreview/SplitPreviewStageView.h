#pragma once
// The split preview stage: the previewed picture on the dark mat at the owner's zoom, with the
// comparison over it (the before picture alone, or the before/after canvas), the tag of a
// single version, and the failure notice for an original that cannot be read. A thin widget over
// its plan (SplitPreviewStagePlan: what it draws), its interaction (SplitPreviewStageInteraction:
// zoom, pan, pinch, keys, pointer) and StagePictures, drawn with SplitPreviewPaint; the pictures
// come from StagePictureLoader, never decoded here. Its pointer, wheel and key handling is in
// SplitPreviewStageInput.cpp.
//
// The zoom belongs to the owner: every change goes out through Owner::setZoom and comes back
// with the next plan. Discrete changes (a click, a key, a menu step, a measuring clamp) ease out
// over 0.12 s unless the desktop asks for reduced motion; panning, pinching and scrolling follow
// the hand at once.

#include "BrevixUI/PreviewPictures/ZoomedPicturePainter.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageInteraction.h"
#include "BrevixUI/SplitPreview/SplitPreviewStagePlan.h"
#include "BrevixUI/SplitPreview/StagePictureLoader.h"
#include "BrevixUI/SplitPreview/WheelPinch.h"
#include "BrevixUI/Stage/StagePlan.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class DefaultsStore;
class SplitPreviewCanvasView;

class SplitPreviewStageView : public QWidget
{
    Q_OBJECT
public:
    struct Owner
    {
        std::function<void(const PreviewZoom&)> setZoom; // none: the stage keeps the zoom itself
        std::function<void(int)> step;                   // none: the arrows travel on
        std::function<void(double)> fitScaleChanged;
    };

    SplitPreviewStageView(DefaultsStore& store, StagePictureLoader* loader = nullptr, QWidget* parent = nullptr);

    void setOwner(Owner owner) { m_owner = std::move(owner); }
    void setPlan(const Stage::SplitPreviewPlan& plan);
    // Device pixels per point; by default the widget's own.
    void setDisplayScale(std::optional<double> scale);

    const PreviewZoom& zoom() const { return m_zoom; }
    const SplitPreviewStage::Interaction& interaction() const { return m_interaction; }
    const StagePictures::Pictures& pictures() const { return m_pictures; }
    bool hasPictures() const { return m_loaded; }
    SplitPreviewStage::Plan layers() const;
    static SplitPreviewStage::Plan layersFor(const std::optional<Stage::SplitPreviewPlan>& plan,
        const StagePictures::Pictures& pictures, bool loaded);
    SplitPreviewCanvasView* canvas() const;

signals:
    // Pictures for the current plan are in place.
    void picturesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    double displayScale() const;
    void picturesLoaded(const StagePictures::Pictures& pictures);
    void measure();
    void commit(const PreviewZoom& zoom, bool animated);
    void showZoom(const PreviewZoom& from, const PreviewZoom& to, bool animated);
    PreviewZoom paintedZoom() const;
    void pinchTo(double magnification, QPointF at);
    void endPinch();
    void refreshCanvas(bool repaints = true);
    // How far a pan moves the pictures on screen, when it is a plain shift by whole points.
    std::optional<QPoint> panShift(const PreviewZoom& from, const PreviewZoom& to) const;
    void scrollPictures(QPoint shift);
    std::optional<QRectF> tagPlate() const;
    void refreshPointer();
    void fadeFromNowIf(bool changes);

    DefaultsStore& m_store;
    StagePictureLoader* m_loader;
    Owner m_owner;
    std::optional<Stage::SplitPreviewPlan> m_plan;
    std::optional<StagePictures::Request> m_requested;
    StagePictures::Pictures m_pictures;
    bool m_loaded = false;
    std::optional<QStringList> m_measuredURLs;
    std::optional<double> m_displayScale;

    PreviewZoom m_zoom;
    SplitPreviewStage::Interaction m_interaction;
    QElapsedTimer m_clock;

    // The eased change: the base picture's frame moves from `m_fromRect` to the zoom's own.
    QVariantAnimation m_ease;
    QRectF m_fromRect;
    // The frame shown before a layer or the result changed, fading out over the new one.
    QVariantAnimation m_fade;
    QPixmap m_fadeFrame;
    std::optional<bool> m_shownStaged;

    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    WheelPinch m_pinch;
    QTimer m_pinchEnd;

    ZoomedPicturePainter m_basePainter;
    ZoomedPicturePainter m_beforePainter;
    QPointer<SplitPreviewCanvasView> m_canvas;
};
