/*
 * Presents the painted sheet to assistive technology as a list whose children are buttons, one for
 * each picture, though no tile has a widget of its own. The list creates a tile's interface when
 * it is first asked for, registers it with Qt and remembers its registration by picture id. A tile
 * holds just the sheet and that id, and looks up its place in the current plan whenever it is
 * questioned, so it survives reordering and turns invalid once its picture is gone.
 */
#include "BrevixUI/ContactSheet/SheetAccessible.h"

#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/ContactSheet/SheetTilePlan.h"

namespace {

// One tile: it finds its picture by id on every question, so it never holds a stale copy.
class TileAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TileAccessible(ContactSheetView* sheet, int id)
        : m_sheet(sheet)
        , m_id(id)
    {
    }

    bool isValid() const override { return m_sheet && index() >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_sheet ? m_sheet->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_sheet.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        const int at = index();
        if (at < 0)
            return {};
        const Stage::ContactSheetPlan& plan = m_sheet->plan();
        if (t == QAccessible::Name)
            return SheetTile::spokenLabel(plan.items.at(at));
        if (t == QAccessible::Description)
            return SheetTile::accessibleHint(plan.isSelecting, plan.ticked.contains(m_id));
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        // Leaves before the plan and tileRect() are asked about a tile that has no index.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const Stage::ContactSheetPlan& plan = m_sheet->plan();
        s.selectable = plan.isSelecting;
        s.selected = plan.isSelecting && plan.ticked.contains(m_id);
        s.focused = m_sheet->hasFocus() && m_sheet->focusedID() == m_id;
        const QRectF r = m_sheet->tileRect(index());
        // A tile scrolled out of the sheet stays a valid child and is merely reported as invisible
        // and offscreen.
        s.invisible = !r.intersects(QRectF(m_sheet->rect()));
        s.offscreen = s.invisible;
        return s;
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_sheet->tileRect(index()).toAlignedRect();
        return QRect(m_sheet->mapToGlobal(r.topLeft()), r.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes, the action part may lie at another address than
        // the object, and a bare void pointer would lose that.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            m_sheet->activateForAccessibility(index());
    }

    // Searches the plan from the start, so each call costs a pass over the pictures. If the
    // picture before it is removed, a tile at 2 answers 1 from then on; -1 means that the sheet or
    // the picture is gone, and callers check for it before indexing.
    int index() const
    {
        if (!m_sheet)
            return -1;
        const QList<BatchItem>& items = m_sheet->plan().items;
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).id == m_id)
                return i;
        return -1;
    }

private:
    QPointer<ContactSheetView> m_sheet;
    int m_id = 0;
};

}

SheetAccessible::SheetAccessible(ContactSheetView* sheet)
    : QAccessibleWidget(sheet, QAccessible::List, QStringLiteral("Contact sheet"))
{
}

SheetAccessible::~SheetAccessible()
{
    // Registered interfaces belong to Qt's accessibility cache, so they are released by id here
    // rather than deleted directly.
    for (const QAccessible::Id id : std::as_const(m_tiles))
        QAccessible::deleteAccessibleInterface(id);
}

ContactSheetView* SheetAccessible::sheet() const
{
    return static_cast<ContactSheetView*>(widget());
}

int SheetAccessible::childCount() const
{
    return int(sheet()->plan().items.size());
}

QAccessibleInterface* SheetAccessible::child(int index) const
{
    const QList<BatchItem>& items = sheet()->plan().items;
    if (index < 0 || index >= items.size())
        return nullptr;
    const int id = items.at(index).id;
    // The held id is resolved through Qt instead of keeping a pointer, since Qt may have dropped
    // the interface meanwhile; a new one is then made and replaces the entry.
    if (const auto held = m_tiles.constFind(id); held != m_tiles.constEnd())
        if (QAccessibleInterface* tile = QAccessible::accessibleInterface(*held))
            return tile;
    auto* tile = new TileAccessible(sheet(), id);
    m_tiles.insert(id, QAccessible::registerAccessibleInterface(tile));
    return tile;
}

int SheetAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // An interface of another kind fails the cast and gets -1, as does a tile whose picture has
    // left the plan.
    if (const auto* tile = dynamic_cast<const TileAccessible*>(child))
        return tile->index();
    return -1;
}

QAccessibleInterface* SheetAccessible::childAt(int x, int y) const
{
    // Qt asks in screen coordinates, while indexAt() expects the sheet's own.
    const std::optional<int> index = sheet()->indexAt(sheet()->mapFromGlobal(QPoint(x, y)));
    return index ? child(*index) : nullptr;
}

QAccessibleInterface* SheetAccessible::factory(const QString& className, QObject* object)
{
    // The exact class name is what justifies the static cast; null tells Qt that this factory has
    // nothing for the object.
    if (className == QLatin1String("ContactSheetView") && object && object->isWidgetType())
        return new SheetAccessible(static_cast<ContactSheetView*>(object));
    return nullptr;
}
