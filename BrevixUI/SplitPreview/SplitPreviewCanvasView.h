#pragma once
// The before/after canvas: the original over the whole canvas and the compressed picture right
// of the divider, both at the stage's zoom and laid out at the compressed picture's pixel size;
// the white line, the handle and two grips that take the divider drag; the two tags. A press
// anywhere else is not the canvas's: it passes to the stage under it.
//
// One accessible element, "Before and after", whose value is the compressed share and whose
// increment moves the divider left. The divider lives as long as the canvas: the stage makes a
// new canvas whenever the comparison is turned on again or the split is chosen again.

#include "BrevixUI/PreviewPictures/ZoomedPicturePainter.h"
#include "BrevixUI/SplitPreview/SplitPreviewCanvasPlan.h"
#include "BrevixUI/SplitPreview/SpriteCache.h"

#include "DesignKit/Look/UIFont.h"

#include <QImage>
#include <QList>
#include <QRegion>
#include <QWidget>

#include <utility>

class DefaultsStore;

class SplitPreviewCanvasView : public QWidget
{
    Q_OBJECT
public:
    SplitPreviewCanvasView(DefaultsStore& store, double initialFraction, QWidget* parent = nullptr);
    ~SplitPreviewCanvasView() override;

    struct Inputs
    {
        QImage original;
        QImage compressed;
        PreviewZoom zoom;
        bool letterbox = false;
        bool showsTags = true;
        double displayScale = 1;
    };
    // `repaints` off: the owner has moved what is on screen itself (a pan it scrolled).
    void setInputs(const Inputs& inputs, bool repaints = true);
    // What stays put on screen when the pictures pan: the divider's band and handle, the tags.
    QRegion fixedRegion() const;

    const SplitPreviewCanvas::Divider& divider() const { return m_divider; }
    SplitPreviewCanvas::Layout currentLayout() const;

    // The accessible adjustment.
    void adjust(bool increment);

signals:
    void dividerMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintPane(QPainter& painter, ZoomedPicturePainter& pictures, const QImage& image, bool dark);
    void release();
    void repaintDivider(const SplitPreviewCanvas::Layout& before);
    // The two tags' words and plates.
    QList<std::pair<QString, QRectF>> tags(const UIFont& font) const;
    void updatePointer(QPointF at);

    DefaultsStore& m_store;
    Inputs m_in;
    SplitPreviewCanvas::Divider m_divider;
    std::optional<double> m_pressX;
    bool m_overridesCursor = false;
    ZoomedPicturePainter m_originalPainter;
    ZoomedPicturePainter m_compressedPainter;
    SpriteCache m_lineSprite;
    SpriteCache m_handleSprite;
};
