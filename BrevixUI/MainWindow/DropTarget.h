#pragma once
// The drop invitation that fills the stage while the batch is empty (DropTargetPlan has its
// looks). It handles no drop itself: the stage owns the drop and tells it whether a drag is over
// it; its button runs `onPick`, which opens the window's file chooser.
//
// Behind the content lie the "canvas" colour and the drop animation's slot, which fills the view.
// The icon is a child named "empty.mark"; it is there only when an icon is given.

#include "BrevixUI/MainWindow/DropMotionSlot.h"
#include "BrevixUI/MainWindow/DropTargetPlan.h"
#include "BrevixUI/Preferences/DropMotion.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class DefaultsStore;

// "Choose files…": plain text in the accent's ink, one Tab stop with the focus ring.
class DropTargetButton : public QAbstractButton
{
    Q_OBJECT

public:
    // Room around the text for the focus ring; the text itself sits where the plan puts it.
    static constexpr int ringRoom = 4;

    explicit DropTargetButton(QWidget* parent = nullptr);

    void setFont(const UIFont& font);
    void setOpacity(double opacity);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UIFont m_font{15};
    double m_opacity = 1;
};

class DropTarget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double iconTitleOpacity READ iconTitleOpacity WRITE setIconTitleOpacity)
    Q_PROPERTY(double iconTitleOffset READ iconTitleOffset WRITE setIconTitleOffset)
    Q_PROPERTY(double restOpacity READ restOpacity WRITE setRestOpacity)

public:
    DropTarget(std::function<void()> onPick, DefaultsStore& store, QWidget* parent = nullptr);

    // Starts the move to the look of the new state (none with reduced motion).
    void setTargeted(bool targeted);
    void setMotion(DropMotion motion);
    bool isTargeted() const { return m_targeted; }
    DropMotion motion() const { return m_motion; }

    // The application's icon; a null pixmap shows none and the column begins with the title.
    void setIcon(const QPixmap& icon);
    // The drop animation drawn behind the content; replaces the plain slot and is told the
    // motion and whether a drag is over the invitation at once and on every change.
    void setMotionScene(DropMotionSlot* scene);
    DropMotionSlot* motionScene() const { return m_motionScene; }

    DropTargetPlan plan() const;
    DropTargetButton* button() const { return m_button; }

    double iconTitleOpacity() const { return m_look.iconTitleOpacity; }
    double iconTitleOffset() const { return m_look.iconTitleOffset; }
    double restOpacity() const { return m_look.restOpacity; }
    void setIconTitleOpacity(double value);
    void setIconTitleOffset(double value);
    void setRestOpacity(double value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void moveToLook();
    void relayout();

    DefaultsStore& m_store;
    bool m_targeted = false;
    DropMotion m_motion = DropMotion::tiles;
    DropTargetLook m_look;
    QPixmap m_icon;
    QPointer<DropMotionSlot> m_motionScene;
    QWidget* m_iconView;
    DropTargetButton* m_button;
};

// The frame laid over a stage that holds pictures while files are dragged over it: 12 in from
// the stage's edges, a rounded rectangle (radius 12) in the accent's brand colour at 0.1, stroked
// inside its edge with 2-wide dashes 6 on, 4 off. The pointer and the drop pass through it.
class DropHighlight : public QWidget
{
    Q_OBJECT

public:
    static constexpr double inset = 12;
    static constexpr double radius = 12;
    static constexpr double lineWidth = 2;
    static constexpr double fillOpacity = 0.1;

    explicit DropHighlight(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
