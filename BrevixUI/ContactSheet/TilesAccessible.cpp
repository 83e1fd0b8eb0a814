/*
 * Presents tiles that a widget paints itself as a list of buttons to assistive technology. The
 * factory wraps any widget that is also a PaintedTiles in a TilesAccessible, which makes a
 * TileAccessible for a picture when it is first asked for and keeps its registered id in m_made.
 * Tiles take the first child indices and the widget's real children follow, an order that
 * childCount(), child() and indexOfChild() must all share. Each tile remembers a picture id and
 * looks up its index on every call, so it follows its picture when the order changes.
 */
#include "BrevixUI/ContactSheet/TilesAccessible.h"

#include "DesignKit/Controls/WidgetPartAccessible.h"

#include <QWidget>

int PaintedTiles::tileIndexOf(int id) const
{
    for (int i = 0; i < tileCount(); ++i)
        if (tileID(i) == id)
            return i;
    return -1;
}

namespace {

// Stands for a picture, not a position. Once the picture has left, index() gives -1 and the tile
// reports itself invalid, with empty text and an empty rectangle.
class TileAccessible : public WidgetPartAccessible, public QAccessibleActionInterface {
public:
    TileAccessible(QWidget* view, PaintedTiles* tiles, int id) : WidgetPartAccessible(view), m_tiles(tiles), m_id(id) {}

    bool isValid() const override { return owner() && index() >= 0; }
    QAccessible::Role role() const override { return QAccessible::Button; }

    QString text(QAccessible::Text t) const override
    {
        const int at = index();
        if (at < 0)
            return {};
        if (t == QAccessible::Name)
            return m_tiles->tileName(at);
        if (t == QAccessible::Description)
            return m_tiles->tileHint(at);
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        const int at = index();
        if (at < 0) {
            s.invalid = true;
            return s;
        }
        s.selectable = m_tiles->tilesSelectable();
        s.selected = s.selectable && m_tiles->tileSelected(at);
        s.focused = owner()->hasFocus() && m_tiles->tileFocused(at);
        // The frame is in the widget's own coordinates, so a tile scrolled wholly out of the
        // widget is reported as both invisible and offscreen.
        s.invisible = !m_tiles->tileFrame(at).intersects(QRectF(owner()->rect()));
        s.offscreen = s.invisible;
        return s;
    }

    QRect rect() const override
    {
        const int at = index();
        if (at < 0)
            return {};
        // Rounds outwards to whole pixels, so the reported area covers the entire tile, then moves
        // to the screen coordinates that accessibility clients expect.
        const QRect r = m_tiles->tileFrame(at).toAlignedRect();
        return QRect(owner()->mapToGlobal(r.topLeft()), r.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters with two base classes: the caller reads the void pointer as the action
        // interface, whose address differs from that of the whole object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (const int at = index(); name == pressAction() && at >= 0)
            m_tiles->activateTile(at);
    }

    // Asks for the owner before touching m_tiles, which is a plain pointer to the same widget seen
    // through another type.
    int index() const { return owner() ? m_tiles->tileIndexOf(m_id) : -1; }

private:
    PaintedTiles* m_tiles;
    int m_id = 0;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // The type check above makes this cast valid; the dynamic cast then crosses from QWidget to
    // the separate PaintedTiles base. A null answer leaves the object to Qt's other factories.
    auto* widget = static_cast<QWidget*>(object);
    if (auto* tiles = dynamic_cast<PaintedTiles*>(widget))
        return new TilesAccessible(widget, tiles);
    return nullptr;
}

}

TilesAccessible::TilesAccessible(QWidget* view, PaintedTiles* tiles)
    : QAccessibleWidget(view, QAccessible::List), m_tiles(tiles)
{
}

// This object registered the tiles, so it also deletes them, including those whose pictures have
// since left the view.
TilesAccessible::~TilesAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_made))
        QAccessible::deleteAccessibleInterface(id);
}

void TilesAccessible::install()
{
    // A static local is initialised once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
}

int TilesAccessible::childCount() const
{
    return m_tiles->tileCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* TilesAccessible::child(int index) const
{
    const int tiles = m_tiles->tileCount();
    // With 10 tiles, index 12 is the widget's own child 2.
    if (index >= tiles)
        return QAccessibleWidget::child(index - tiles);
    if (index < 0)
        return nullptr;
    const int id = m_tiles->tileID(index);
    if (const auto held = m_made.constFind(id); held != m_made.constEnd())
        if (QAccessibleInterface* tile = QAccessible::accessibleInterface(*held))
            return tile;
    auto* tile = new TileAccessible(widget(), m_tiles, id);
    m_made.insert(id, QAccessible::registerAccessibleInterface(tile));
    return tile;
}

int TilesAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (const auto* tile = dynamic_cast<const TileAccessible*>(child))
        return tile->index();
    const int own = QAccessibleWidget::indexOfChild(child);
    // The reverse of child(): own child 2 behind 10 tiles is index 12. A child that is not found
    // must stay -1 and not be shifted by the tile count.
    return own < 0 ? -1 : m_tiles->tileCount() + own;
}

QAccessibleInterface* TilesAccessible::childAt(int x, int y) const
{
    // Real child widgets lie over the painted tiles, so they are asked first.
    if (QAccessibleInterface* own = QAccessibleWidget::childAt(x, y))
        return own;
    const std::optional<int> index = m_tiles->tileIndexAt(widget()->mapFromGlobal(QPoint(x, y)));
    return index ? child(*index) : nullptr;
}
