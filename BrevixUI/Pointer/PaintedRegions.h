// The hit regions of a view that paints its elements itself, each doing what a widget would:
// asking for a pointer while the mouse is over it, carrying a hover tip (or its exemption), and
// being a control the census lists. The view hands over its plan's regions after each recompute;
// regions keep their state across updates by id.
#pragma once

#include "BrevixUI/Pointer/PointerCensus.h"
#include "BrevixUI/Pointer/TipContent.h"

#include <QCursor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QUuid>

#include <optional>

class DefaultsStore;
class QWidget;
class TipHost;

struct PaintedRegion
{
    QString id;                              // stable across plans
    QRectF rect;                             // in the view's coordinates
    std::optional<QCursor> cursor;           // the pointer asked for while over it
    qint64 depth = 0;                        // nesting among the view's regions (0: directly in it)
    std::optional<TipContent> tip;
    std::optional<PointerCensus::Kind> control;
};

class PaintedRegions : public QObject {
    Q_OBJECT

public:
    static PaintedRegions* attach(QWidget* view, DefaultsStore& store);
    static PaintedRegions* of(const QWidget* view);
    ~PaintedRegions() override;

    void setRegions(const QList<PaintedRegion>& regions);
    const QList<PaintedRegion>& regions() const { return m_regions; }
    // The tip logic of a region with a tip; nullptr otherwise.
    TipHost* tipHost(const QString& id) const;
    bool isInside(const QString& id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct State
    {
        QUuid claim = QUuid::createUuid();
        bool inside = false;
        TipHost* tip = nullptr;
    };

    PaintedRegions(QWidget* view, DefaultsStore& store);
    void hover(std::optional<QPointF> position);
    void updateClaim(const PaintedRegion& region, State& state);
    void applyTip(const PaintedRegion& region, State& state);
    qint64 baseDepth() const;

    QWidget* m_view;
    DefaultsStore& m_store;
    QList<PaintedRegion> m_regions;
    QHash<QString, State> m_states;
};
