/*
 * Keeps the top strip in step with the app model and turns presses into calls on it. Model
 * snapshots and undo signals ask one PlanRefresh for a pass, which runs recompute: it gathers the
 * inputs, makes a plan, matches the buttons to it by control and places the parts. A press acts on
 * the model or toggles a popover, whose flag is an input of the next plan. Resizes and text-size
 * changes skip the plan and only place and repaint.
 */
#include "BrevixUI/TopBar/TopBar.h"

#include "BrevixUI/Look/BrevixTokens.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/TopBar/FixedTextWidth.h"
#include "BrevixUI/TopBar/StripButtons.h"
#include "BrevixUI/TopBar/StripPopovers.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"
#include "Platform/Undo/UndoManager.h"

#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>
#include <utility>

using TopBars::Control;

namespace {

// The product's name at the leading end: never shortened, and not read out (the window's title
// already says it).
class StripWordmark : public QWidget {
    Q_OBJECT

public:
    StripWordmark(DefaultsStore& store, QWidget* parent) : QWidget(parent), m_store(store)
    {
        // Mouse events pass through to the strip behind, so the name never acts as a target of its
        // own.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        ContractProbe::tag(this, QStringLiteral("toolbar.wordmark"), QString::fromLatin1(TopBars::wordmark));
    }

    // Built anew on each call, so the next layout or paint after a text-size change uses the new
    // size with nothing to reset.
    UIFont font() const { return TextScale::appFont(TopBars::wordmarkSize, Tokens::FontWeight::medium, false, m_store); }

    QSize sizeHint() const override
    {
        const UIFont f = font();
        return {int(std::ceil(m_width.in(f))), int(std::ceil(f.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const UIFont f = font();
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(DesignEnvironment::values(this).colors()(QStringLiteral("text3")));
        // The line is centred, then the ascent leads down to the baseline: with a height of 20, a
        // line of 16 and an ascent of 12, the baseline is at 2 + 12 = 14.
        f.draw(painter, QPointF(0, (height() - f.height()) / 2 + f.ascent()), QString::fromLatin1(TopBars::wordmark));
    }

private:
    DefaultsStore& m_store;
    FixedTextWidth m_width{QString::fromLatin1(TopBars::wordmark), &UIFont::advance};
};

// One group, "Top of the window", whose children are the strip's controls and the search field;
// the wordmark is left out.
class TopBarAccessible : public QAccessibleWidget {
public:
    explicit TopBarAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        // The list is gathered again for each query, so it needs no upkeep as buttons come and go.
        // An index out of range gives null.
        const QList<QAccessibleInterface*> list = children();
        return index >= 0 && index < list.size() ? list.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return int(children().indexOf(child)); }

private:
    QList<QAccessibleInterface*> children() const
    {
        // The cast relies on the constructor registering this interface under the class name
        // TopBar.
        const auto* bar = static_cast<const TopBar*>(widget());
        QList<QAccessibleInterface*> list;
        for (QObject* object : bar->children()) {
            // isHidden asks about the widget itself, so parts that have been shown stay listed
            // even while the whole window is not visible. Children that are windows of their own
            // are left out.
            auto* w = qobject_cast<QWidget*>(object);
            if (!w || w->isWindow() || w->isHidden() || w == bar->wordmark())
                continue;
            if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w))
                list.append(iface);
        }
        return list;
    }
};

}

const QString TopBar::accessibleGroupName = QStringLiteral("Top of the window");
const QString TopBar::searchProbeText = QStringLiteral("Find a picture by name");

TopBar::TopBar(AppModel& model, DefaultsStore& store, QWidget* searchField, QWidget* parent)
    : QWidget(parent), m_model(model), m_store(store), m_searchField(searchField)
{
    ControlAccessibility::add("TopBar", [](QObject* object) -> QAccessibleInterface* {
        return new TopBarAccessible(static_cast<QWidget*>(object));
    });
    ControlAccessibility::add("StripWordmark", ControlAccessibility::hidden);
    setObjectName(QStringLiteral("toolbar"));
    setAccessibleName(accessibleGroupName);
    setFixedHeight(int(TopBars::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PointerCursor::attach(this, QCursor(Qt::ArrowCursor));

    // The field lies beneath the row.
    if (m_searchField) {
        // Reparenting makes the strip the owner and also hides the field, hence the show below. It
        // must happen before the other parts are made, because later siblings are stacked above
        // earlier ones.
        m_searchField->setParent(this);
        ContractProbe::tag(m_searchField, QStringLiteral("toolbar.search"), searchProbeText);
        m_searchField->show();
    }
    m_wordmark = new StripWordmark(store, this);

    // Must exist before anything below can ask for a pass, since the request lambdas go through
    // it.
    m_refresh = new PlanRefresh(this, [this] { recompute(); });
    const auto request = [this] { m_refresh->request(); };
    // A running batch's snapshots a few times a second: each one laid the strip out again.
    new SnapshotPace(model, this, request);
    connect(&model.undoing(), &AppModelUndo::canUndoChanged, this, request);
    connect(&model.undoing(), &AppModelUndo::canRedoChanged, this, request);
    // The signals move to the new manager before the pass is requested; otherwise its later steps
    // would go unnoticed.
    connect(&model.undoing(), &AppModelUndo::undoManagerChanged, this, [this] {
        followUndoManager();
        m_refresh->request();
    });
    followUndoManager();
    TextScale::follow(this, store, [this] { relayout(); });
    ControlEnvironment::follow(this);
    // The first pass runs directly, so the strip already has its plan and buttons when the
    // constructor returns.
    recompute();
}

// A popover left to QWidget's destructor could emit closed after this class's members are gone,
// and the handler would then touch the flags and the refresh. Disconnecting and deleting it here
// rules that out.
TopBar::~TopBar()
{
    // Gone with the strip, without telling it they closed.
    for (QPointer<StripPopover>* popover : {&m_helpPopover, &m_lockPopover})
        if (StripPopover* open = popover->data()) {
            disconnect(open, nullptr, this, nullptr);
            delete open;
        }
}

// A blank widget as large as the field with its glow on both sides. It has no parent, so the
// caller owns it until it is handed to the strip.
QWidget* TopBar::fieldPlaceholder()
{
    auto* field = new QWidget;
    field->resize((QSizeF(TopBars::fieldSize) + 2 * QSizeF(TopBars::fieldGlow, TopBars::fieldGlow)).toSize());
    return field;
}

// Runs at construction and whenever the manager is replaced. The old connections go first, so a
// former manager no longer triggers passes and a second call for the same one does not double
// them.
void TopBar::followUndoManager()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_undoConnections))
        disconnect(connection);
    // The spoken titles change with every step filed, undone or redone, even while canUndo stays.
    UndoManager* undo = m_model.undoing().undoManager().get();
    const auto request = [this] { m_refresh->request(); };
    m_undoConnections = {
        connect(undo, &UndoManager::checkpoint, this, request),
        connect(undo, &UndoManager::didCloseGroup, this, request),
        connect(undo, &UndoManager::didUndo, this, request),
        connect(undo, &UndoManager::didRedo, this, request),
    };
}

// Requests a pass and flushes it within the same call, so that a popover's button changes together
// with the popover.
void TopBar::refreshNow()
{
    m_refresh->request();
    m_refresh->flush();
}

void TopBar::recompute()
{
    DesignKit::requireMainThread("TopBar::recompute");
    TopBars::Inputs inputs;
    inputs.hasPictures = !m_model.snapshot().items.isEmpty();
    inputs.canUndo = m_model.undoing().canUndo();
    inputs.canRedo = m_model.undoing().canRedo();
    inputs.undoTitle = m_model.undoing().undoMenuTitle();
    inputs.redoTitle = m_model.undoing().redoMenuTitle();
    inputs.helpShown = m_helpShown;
    inputs.lockShown = m_lockShown;
    TopBars::Plan next = TopBars::plan(inputs);
    // Most snapshots of a running batch change nothing in the strip: it is not painted again for
    // them. Its parts still go where its width puts them (a strip sized while hidden has had no
    // resize yet); a part that moves repaints itself.
    if (m_planned && next == m_plan) {
        // Only the geometry is set here, without the strip's own update(), which is what sets this
        // path apart from relayout.
        placeParts();
        return;
    }
    m_plan = std::move(next);
    // Without this flag, a first plan equal to a default one would pass for no change, and no
    // buttons would be made.
    m_planned = true;

    QList<TopBars::Button> all = m_plan.undoGroup;
    all.append(m_plan.cluster);
    // Widgets are matched by control. Kind and label are read only in make, so they belong to a
    // control for as long as its widget lives; the last function carries over what may change:
    // enabled, active, spoken name, tip and probe tag.
    m_buttons.reconcile(
        all, [](const TopBars::Button& b) { return b.control; },
        [this](const TopBars::Button& b) { return make(b); },
        [this](StripButton& widget, const TopBars::Button& b) {
            widget.setEnabled(b.enabled);
            widget.setActive(b.active);
            widget.setAccessibleName(b.spokenName);
            Tip::attach(&widget, TipContent::exempt(b.exemption), m_store);
            if (!b.probeTag.isEmpty())
                ContractProbe::tag(&widget, b.probeTag, b.probeText);
            // Qt keeps a child made after its parent was shown hidden until it is shown itself.
            widget.show();
        });
    // Comes after the matching, since placing asks the current buttons for their sizes.
    relayout();
}

StripButton* TopBar::make(const TopBars::Button& b)
{
    // The control is copied, because b belongs to a plan that a later pass replaces while the
    // button lives on.
    const auto action = [this, control = b.control] { press(control); };
    switch (b.kind) {
    case TopBars::Kind::glyph:
        return new StripGlyphButton(b.label, b.enabled, action, m_store, this);
    case TopBars::Kind::word:
        return new StripWordButton(b.label, action, m_store, this);
    case TopBars::Kind::ring:
        break;
    }
    return new StripRingButton(b.label, b.active, action, m_store, this);
}

void TopBar::press(Control control)
{
    DesignKit::requireMainThread("TopBar::press");
    switch (control) {
    case Control::undo:
        // Asked again: the button may be a turn behind the undo manager.
        if (m_model.undoing().canUndo())
            m_model.undoing().undoManager()->undo();
        break;
    case Control::redo:
        if (m_model.undoing().canRedo())
            m_model.undoing().undoManager()->redo();
        break;
    case Control::clearAll:
        m_model.pictures().clearAll();
        break;
    case Control::help:
        // Toggles the flag, which follows the popover however it closes, so there is no need to
        // ask the popover itself.
        setHelpShown(!m_helpShown);
        break;
    case Control::lock:
        setLockShown(!m_lockShown);
        break;
    }
}

void TopBar::setHelpShown(bool shown)
{
    showPopover(m_helpShown, m_helpPopover, shown, [this] { return new FeaturesPopover(m_store, button(Control::help)); },
                [this] { setHelpShown(false); });
}

void TopBar::setLockShown(bool shown)
{
    showPopover(m_lockShown, m_lockPopover, shown, [this] { return new LockPopover(m_store, button(Control::lock)); },
                [this] { setLockShown(false); });
}

void TopBar::showPopover(bool& flag, QPointer<StripPopover>& popover, bool shown,
                         const std::function<StripPopover*()>& make, const std::function<void()>& onClosed)
{
    if (shown == flag)
        return;
    // Changed before anything closes: close() leads to closed, which calls back with shown false,
    // and the check above ends that inner call at once. With the flag set later, the closing
    // branch would be entered again.
    flag = shown;
    if (shown) {
        StripPopover* opened = make();
        // However it closes (a click elsewhere, Escape, its opener), the flag follows.
        connect(opened, &RailPopover::closed, this, onClosed);
        popover = opened;
        // The popover's parent is the button it was made for, so it hangs under its own opener.
        opened->showUnder(opened->parentWidget());
    } else if (StripPopover* open = popover.data()) {
        popover = nullptr;
        open->close();
    }
    refreshNow();
}

TopBars::Geometry TopBar::partsGeometry() const
{
    const auto size = [this](Control control) {
        StripButton* b = button(control);
        // A control without a button counts as an empty size, so Clear all may be absent.
        return b ? QSizeF(b->sizeHint()) : QSizeF();
    };
    TopBars::PartSizes sizes;
    sizes.wordmark = m_wordmark->sizeHint();
    // fieldTrail includes the rail at its base width, which is swapped for the width at the
    // current text scale. If the rail grows by 30, the trail grows by 30, and the space between
    // field and rail stays the same.
    sizes.trail = TopBars::fieldTrail - BrevixTokens::Metrics::railWidth
                  + BrevixTokens::Metrics::railWidthAt(TextScale::percent(m_store));
    // A plain widget has no valid size hint, and the default field size then stands. The hint
    // covers the glow too, so it is taken off both sides: the layout wants the field alone and
    // returns the widget's frame separately.
    if (m_searchField && m_searchField->sizeHint().isValid())
        sizes.field = QSizeF(m_searchField->sizeHint()) - 2 * QSizeF(TopBars::fieldGlow, TopBars::fieldGlow);
    sizes.undo = size(Control::undo);
    sizes.redo = size(Control::redo);
    sizes.clearAll = size(Control::clearAll);
    sizes.help = size(Control::help);
    sizes.lock = size(Control::lock);
    return TopBars::layout(width(), sizes, m_plan.button(Control::clearAll) != nullptr);
}

void TopBar::relayout()
{
    placeParts();
    update();
}

void TopBar::placeParts()
{
    const TopBars::Geometry g = partsGeometry();
    // Position and size are rounded separately to whole pixels: x 10.4 and width 20.6 become 10
    // and 21. A missing widget is skipped.
    const auto place = [](QWidget* widget, const QRectF& frame) {
        if (widget)
            widget->setGeometry(qRound(frame.x()), qRound(frame.y()), qRound(frame.width()), qRound(frame.height()));
    };
    if (m_searchField)
        place(m_searchField, g.fieldWidget);
    place(m_wordmark, g.wordmark);
    place(button(Control::undo), g.undo);
    place(button(Control::redo), g.redo);
    // Empty when the plan has no Clear all, as partsGeometry tells the layout from the plan.
    if (g.clearAll)
        place(button(Control::clearAll), *g.clearAll);
    place(button(Control::help), g.help);
    place(button(Control::lock), g.lock);
}

QSize TopBar::sizeHint() const
{
    return {1281, int(TopBars::height)};
}

QSize TopBar::minimumSizeHint() const
{
    // No least width, so the strip does not stop the window from becoming narrower than its hint;
    // only the height is held.
    return {0, int(TopBars::height)};
}

void TopBar::resizeEvent(QResizeEvent*)
{
    // The layout works from width(), so each new size places the parts again.
    relayout();
}

void TopBar::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.fillRect(rect(), colors(QStringLiteral("panel")));
    // Painted after the panel, over its bottom edge, so the rule lies inside the strip's fixed
    // height.
    painter.fillRect(QRectF(0, height() - TopBars::ruleHeight, width(), TopBars::ruleHeight),
                     colors(QStringLiteral("border")));
}

#include "TopBar.moc"
