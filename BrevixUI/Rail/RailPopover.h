// A small popover of the rail: a Qt::Popup drawn as a "panel" bubble whose beak sits on its top
// edge and points at the control it opened from; where the screen has no room under the control
// (a bar along the window's foot) it stands above it instead, the beak on its lower edge, and it
// is held inside the screen's work area both ways (WindowPlacement::popUpRect). Its
// content is laid out inside a padding on every edge at a fixed width. A click outside or Escape
// closes it, and every way of closing it reports closed() once, so the owner can clear the state
// that keeps it open.
#pragma once

#include "DesignKit/Look/PopoverBubble.h"

#include <QList>
#include <QPointer>
#include <QPainterPath>
#include <QWidget>

#include <functional>

class DefaultsStore;
class DKButton;
class QVBoxLayout;

class RailPopover : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 10;
    static constexpr double beakWidth = 18;
    static constexpr double beakHeight = 8;

    // `width` is the bubble's width, padding and content included.
    RailPopover(int width, int padding, int spacing, QWidget* parent = nullptr);

    QVBoxLayout* content() const { return m_content; }
    // Places the beak's tip under the middle of `anchor` (over it when there is no room below)
    // and shows the popover.
    void showUnder(QWidget* anchor);
    // A click outside the popover on this widget closes the popover and goes no further: the
    // control that opened it, whose click would otherwise open it again at once.
    void setOpener(QWidget* opener) { m_opener = opener; }
    // Places the beak's tip at `tip`, the bubble kept inside `area` across (both in the
    // coordinates the popover is moved in), without showing it. With the beak on the bottom edge
    // the bubble lies above the tip.
    void placeAt(QPoint tip, const QRect& area, PopoverBubble::Edge beak = PopoverBubble::Edge::top);
    PopoverBubble::Edge beakEdge() const { return m_beakEdge; }

    // Grows the popover with the text size, now and whenever it changes: `buttons` (a row of
    // them, `rowSpacing` apart) take the text scale like the application's other buttons, and
    // `fit` is handed the width inside the padding: `width` at 100 %, grown as the rail grows,
    // never narrower than the buttons' row.
    void followTextSize(int width, QList<DKButton*> buttons, int rowSpacing, DefaultsStore& store,
                        std::function<void(int inner)> fit);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Puts the beak on `beak`'s edge (the top, else the bottom) and sizes the popover for it.
    void setBeakEdge(PopoverBubble::Edge beak);
    // Moves the bubble there, its beak's tip at root x `tipX` (PopoverBubble keeps it off the
    // corners).
    void place(QPoint topLeft, int tipX);
    QPainterPath outline() const; // the bubble, beak included

    QVBoxLayout* m_content;
    int m_padding;
    QPointer<QWidget> m_opener;
    double m_beakX = -1;
    PopoverBubble::Edge m_beakEdge = PopoverBubble::Edge::top;
};
