#pragma once
// The crop stage of the app model's cropping picture: the picture under its crop frame, the
// dimmed surround, the frame's border and composition guide, the output size above the frame,
// and one accessibility element "Crop" whose actions move and scale the crop. A thin painter of
// CropStage::layout; the picture comes from CropPictureLoader, never decoded here. Pointer,
// Ctrl+wheel and pinch events go to CropStage::Interaction, whose reports become the model's
// crop edits inside one gesture. Left and Right (without modifiers) step to the neighbouring
// shown picture, the crop going with them, as the split preview steps.
//
// The stage follows the model: a new cropping picture starts a fresh stage (its frame fill and
// any draft box reset, its picture loaded again), a new orientation reloads the picture, and the
// guide follows the "cropOverlay" preference as soon as it changes.
//
// Here the model's side (following it, the stage's edits going to it, the foot's items); the
// pointer, wheel and pinch events and the cursor are in CropStageInput.cpp, the painting in
// CropStagePaint.cpp.

#include "BrevixUI/CropStage/CropInteraction.h"
#include "BrevixUI/CropStage/CropPhotoDrawer.h"
#include "BrevixUI/CropStage/CropPictureLoader.h"
#include "BrevixUI/CropStage/CropStageLayout.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class AppModel;
class CropShapesRow;
class DefaultsStore;

class CropStageView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double footRoom READ footRoom WRITE setFootRoom)
public:
    CropStageView(AppModel& model, DefaultsStore& defaults, QWidget* parent = nullptr);
    // For tests and proofs: a loader with its own decoding.
    CropStageView(AppModel& model, DefaultsStore& defaults, CropPictureLoader* loader, QWidget* parent = nullptr);
    ~CropStageView() override;

    CropStage::Layout currentLayout() const;
    const CropChoice& crop() const { return m_interaction.crop(); }
    const CropStage::Interaction& interaction() const { return m_interaction; }
    // Ctrl+wheel bursts end this long after their last step (tests shorten it).
    void setWheelPinchSettle(int milliseconds) { m_wheelEnd.setInterval(milliseconds); }
    bool hasPicture() const { return !m_picture.isNull(); }
    CropOverlay overlay() const;

    // The floating bar's place: centred near the stage's foot, over the picture. The stage takes
    // the widget (none removes the one it has); owners that dock their bar give none.
    void setFloatingBar(QWidget* bar);
    QWidget* floatingBar() const { return m_bar; }
    CropShapesRow* shapesRow() const { return m_shapesRow; }
    // Edits as the stage's own: through its list of values on their way to the model.
    void author(const CropChoice& crop) { store(crop); }
    void setShownAngle(double angle);
    // A picture already at hand (proofs): shown at once, as a finished load would be.
    void setPicture(const CropPicture& picture) { pictureLoaded(picture); }
    // Proofs: the stage opens with this free frame, as if a drag had left it there.
    void setStartingFreeFrame(std::optional<QRectF> frame);
    // The room at the stage's foot that something laid over it takes (the summary's picture line,
    // with its gap): the frame stays above it, and above the crop bar's room in any case. The photo
    // stage the crop stage lies in sets it.
    void setFootRoom(double room);
    double footRoom() const { return m_interaction.inputs().footRoom; }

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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void refresh();
    void store(const CropChoice& crop);
    CropStage::Interaction::Callbacks callbacks();
    // The cursor the pointer's place asks for, and the one held for a drag's whole length.
    void showCursor();
    void holdCursor(std::optional<CropStage::StageCursor> cursor);
    // Ends whatever the pointer or the wheel had going (grab lost, hidden, gone away).
    void endGestures();
    void pinchStep(double factor);
    void endWheelPinch();
    void easeFrameBack(const QRectF& from);
    void pictureLoaded(const CropPicture& picture);
    // A gesture step was taken a moment ago: the picture is drawn fast until the stage rests.
    bool moving() const;
    void stepped();
    void rested();
    void paintPicture(QPainter& painter, const CropStage::Layout& layout, double scale);
    // The dimmed surround, the frame's border, guide and handles: drawn once into a layer for a
    // frame and kept while only the picture under it moves.
    void paintSurroundAndFrame(QPainter& painter, const QRectF& frame, double scale);
    void paintFrame(QPainter& painter, const QRectF& frame, double scale) const;
    void paintReadout(QPainter& painter, const CropStage::Layout& layout) const;
    // The shapes row and the floating bar at their places near the stage's foot.
    void placeFootItems();

    AppModel& m_model;
    DefaultsStore& m_defaults;
    CropPictureLoader* m_loader;

    std::optional<int> m_identity;
    std::optional<Orientation> m_loadedOrientation;
    QString m_sourcePath;
    QImage m_picture;
    CropStage::PhotoDrawer m_photo;
    QTimer m_rest;
    struct LayerKey
    {
        QSizeF stage;
        double scale = 0;
        QRectF frame;
        CropOverlay overlay = CropOverlay::none;
        bool corners = false;
        bool edges = false;
        bool operator==(const LayerKey&) const = default;
    };
    std::optional<LayerKey> m_layerKey;
    QImage m_layer;
    mutable QImage m_scratch; // the frame's strokes on their way into the layer
    CropStage::Interaction m_interaction;
    bool m_holdingCursor = false;
    bool m_frameReleased = false;
    double m_nativeMagnification = 1;
    // One Ctrl+wheel burst is one pinch: its magnification so far, ended by m_wheelEnd.
    std::optional<double> m_wheelMagnification;
    QTimer m_wheelEnd;
    // A released free frame gliding back to its fitted place.
    QVariantAnimation m_ease;
    std::optional<QRectF> m_easedFrame;
    std::optional<QRectF> m_startingFrame;
    CropShapesRow* m_shapesRow = nullptr;
    QPointer<QWidget> m_bar;
};

// The stage-content slot's maker while a crop is open.
QWidget* makeCropStageView(AppModel& model, DefaultsStore& defaults, QWidget* parent);
