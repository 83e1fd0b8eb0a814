#pragma once
// A view that paints its tiles itself (the contact sheet, the filmstrip), as assistive technology
// sees it: the view holds one child per picture, then its own child widgets; each tile a button
// named and described by the view, selectable and selected as the view says, with a default
// action. The children are made on demand, when a reader first asks for one, so a long batch
// costs nothing until read; each finds its picture by id on every question, so it never speaks
// of a picture that left.

#include <QAccessibleWidget>
#include <QHash>

#include <optional>

// What such a view tells about its tiles; indices are in display order.
class PaintedTiles {
public:
    virtual ~PaintedTiles() = default;
    virtual int tileCount() const = 0;
    virtual int tileID(int index) const = 0;
    virtual QString tileName(int index) const = 0;
    virtual QString tileHint(int index) const { Q_UNUSED(index); return {}; }
    virtual bool tilesSelectable() const = 0;
    virtual bool tileSelected(int index) const = 0;
    virtual bool tileFocused(int index) const { Q_UNUSED(index); return false; }
    // In the view's own coordinates.
    virtual QRectF tileFrame(int index) const = 0;
    virtual std::optional<int> tileIndexAt(QPointF point) const = 0;
    virtual void activateTile(int index) = 0;

    int tileIndexOf(int id) const;
};

class TilesAccessible : public QAccessibleWidget {
public:
    // A list named by the view's accessible name.
    TilesAccessible(QWidget* view, PaintedTiles* tiles);
    ~TilesAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // Installed once for the application: serves every widget that is PaintedTiles.
    static void install();

private:
    PaintedTiles* m_tiles;
    mutable QHash<int, QAccessible::Id> m_made; // by picture id
};
