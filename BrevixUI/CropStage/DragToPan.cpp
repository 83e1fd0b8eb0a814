/*
 * Turns a left drag over one watched widget into sideways scrolling by filtering its events. A
 * press only marks the start, a move past the drag distance begins the pan, and finish() ends it
 * on release, hiding or loss of focus. Both kinds of target share pannedOrigin(): a null m_area
 * means the OwnScroll functions hold the position, otherwise the horizontal scroll bar does.
 */
#include "BrevixUI/CropStage/DragToPan.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

DragToPan* DragToPan::install(QAbstractScrollArea* area)
{
    if (!area)
        return nullptr;
    if (auto* existing = area->findChild<DragToPan*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new DragToPan(area);
}

DragToPan::DragToPan(QAbstractScrollArea* area)
    : QObject(area)
    , m_area(area)
    , m_viewport(area->viewport())
{
    area->viewport()->installEventFilter(this);
    area->viewport()->setCursor(Qt::OpenHandCursor);
}

DragToPan* DragToPan::install(QWidget* canvas, OwnScroll scroll)
{
    // eventFilter() calls all three without checking, and an empty std::function throws when
    // called.
    if (!canvas || !scroll.origin || !scroll.largest || !scroll.setOrigin)
        return nullptr;
    if (auto* existing = canvas->findChild<DragToPan*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new DragToPan(canvas, std::move(scroll));
}

DragToPan::DragToPan(QWidget* canvas, OwnScroll scroll)
    : QObject(canvas)
    , m_area(nullptr)
    , m_viewport(canvas)
    , m_own(std::move(scroll))
{
    canvas->installEventFilter(this);
}

// Origin 100 dragged right by 30 in a 500 wide document with a 200 wide viewport gives 70; dragged
// left by 250 it gives 350, held to 300.
double DragToPan::pannedOrigin(double origin, double translation, double documentWidth, double viewportWidth)
{
    const double largest = std::max(documentWidth - viewportWidth, 0.0);
    const double moved = origin - translation;
    if (!std::isfinite(moved))
        return std::clamp(origin, 0.0, largest);
    return std::min(std::max(moved, 0.0), largest);
}

bool DragToPan::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_press = m_last = mouse->position();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPointF at = mouse->position();
        if (!m_panning) {
            if (std::abs(at.x() - m_press.x()) < QApplication::startDragDistance())
                return false;
            if (!m_area && m_own.largest() <= 0)
                return false;
            m_panning = true;
            m_last = m_press;
            QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
            emit panningChanged(true);
        }
        if (!m_area) {
            const double largest = m_own.largest();
            // The furthest origin is passed as the document width with a viewport of 0, so the
            // limit comes out as largest.
            m_own.setOrigin(pannedOrigin(m_own.origin(), at.x() - m_last.x(), largest, 0));
            m_last = at;
            return true;
        }
        QScrollBar* bar = m_area->horizontalScrollBar();
        // The bar's maximum is document minus viewport, so 300 with a 200 wide viewport gives 500
        // again.
        const double document = bar->maximum() + m_area->viewport()->width();
        bar->setValue(int(std::lround(pannedOrigin(bar->value(), at.x() - m_last.x(), document,
                                                   m_area->viewport()->width()))));
        m_last = at;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Read first, because finish() clears it.
        const bool panned = m_panning;
        finish();
        return panned; // a pan is no click
    }
    case QEvent::Hide:
    case QEvent::FocusOut:
        finish();
        return false;
    default:
        return false;
    }
}

// m_panning ensures the override cursor is restored once per pan, however often this runs; a
// second restore would take off a cursor set by others.
void DragToPan::finish()
{
    m_pressed = false;
    if (m_panning) {
        m_panning = false;
        QGuiApplication::restoreOverrideCursor();
        emit panningChanged(false);
    }
}
