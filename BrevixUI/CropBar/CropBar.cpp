#include "BrevixUI/CropBar/CropBar.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/CropBar/CropBarButton.h"
#include "BrevixUI/CropBar/StageBar.h"
#include "BrevixUI/CropBar/TurnPanelView.h"
#include "BrevixUI/CropStage/CropOverlay.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "BrevixUI/Rail/RailPopover.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The thin rule between groups: 1 wide, inset 4 above and below, 2 clear either side; as tall as
// the row, whose buttons grow with the text.
class CropBarRule : public QWidget {
public:
    explicit CropBarRule(QWidget* parent) : QWidget(parent)
    {
        setFixedWidth(int(CropBars::ruleWidth + 2 * CropBars::ruleClear));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    QSize sizeHint() const override { return {width(), 0}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor fill = barDocked(this) ? DesignEnvironment::values(this).colors()(QStringLiteral("borderStrong"))
                                     : QColor::fromRgbF(1, 1, 1, 0.18f);
        painter.fillRect(QRectF(CropBars::ruleClear, CropBars::ruleInset, CropBars::ruleWidth,
                                height() - 2 * CropBars::ruleInset),
                         fill);
    }
};

}

CropBar::CropBar(CropBarHooks hooks, bool docked, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_hooks(std::move(hooks)), m_docked(docked), m_store(store)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setBarDocked(this, docked);
    ContractProbe::tag(this, QString::fromLatin1(CropBars::probeTag), QString());
    PointerCursor::attach(this, QCursor(Qt::ArrowCursor));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(int(CropBars::padding), int(CropBars::padding), int(CropBars::padding),
                              int(CropBars::padding));
    m_row->setSpacing(int(CropBars::spacing));
    // Never stretched: the bar is its row's ideal size, which grows with the text.
    m_row->setSizeConstraint(QLayout::SetFixedSize);
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    connect(m_escape, &QShortcut::activated, this, [this] {
        if (CropBarButton* apply = button(CropBarPart::apply); apply && apply->isEnabled())
            trigger(CropBarPart::apply);
    });
    store.observe(CropOverlays::storageKey, this, [this] { refresh(); });
    // A new text size while the turn panel is open: the popover takes the panel's new size and
    // stays on its control, once every part has taken its own.
    TextScale::follow(this, store, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!m_popup)
                return;
            m_popup->setFixedWidth(TurnPanelView::widthAt(m_store));
            if (CropBarButton* turn = button(CropBarPart::turn))
                m_popup->showUnder(turn);
        });
    });
    refresh();
}

CropBar::~CropBar()
{
    // A panel still open (or closed and not yet deleted) goes first, without reporting to a bar
    // that is half gone.
    if (m_popup) {
        m_popup->disconnect(this);
        delete m_popup;
    }
}

void CropBar::paintEvent(QPaintEvent*)
{
    // Floating over the picture the row lies on its capsule; docked it has no background.
    if (m_docked)
        return;
    QPainter painter(this);
    stageBarCapsule(painter, QRectF(rect()), DesignEnvironment::values(this).colors()(QStringLiteral("onMedia")));
}

CropBarValues CropBar::values() const
{
    CropBarValues v;
    v.crop = m_hooks.crop ? m_hooks.crop() : CropChoice::centred();
    v.batchCount = m_hooks.batchCount ? m_hooks.batchCount() : 0;
    v.offersShape = bool(m_hooks.onPickOwnShape);
    v.searchIsFocused = m_hooks.searchIsFocused && m_hooks.searchIsFocused();
    return v;
}

void CropBar::refresh()
{
    const QList<CropBarItem> next = CropBars::items(values());
    QList<CropBarPart> before, after;
    for (const CropBarItem& item : m_items)
        before.append(item.part);
    for (const CropBarItem& item : next)
        after.append(item.part);
    m_items = next;
    if (before != after)
        build();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        auto* b = qobject_cast<CropBarButton*>(m_widgets.value(i));
        if (!b)
            continue;
        const CropBarItem& item = m_items[i];
        b->setSymbol(item.symbol);
        b->setHelp(item.help);
        if (item.part == CropBarPart::shapeMenu)
            b->setAccessibleName(QStringLiteral("Shape this picture"));
        b->setEnabled(item.enabled);
        if (!item.universal)
            Tip::attach(b, TipContent(item.help, std::nullopt, std::nullopt, item.part == CropBarPart::turn && m_turning),
                        m_store);
    }
    // The menus and the turn control speak their state beside their names.
    if (CropBarButton* shape = button(CropBarPart::shapeMenu))
        shape->setProperty(CropBars::spokenValueProperty,
                           CropBars::shapeValue(m_hooks.ownShape ? m_hooks.ownShape() : std::nullopt));
    if (CropBarButton* guide = button(CropBarPart::guideMenu))
        guide->setProperty(CropBars::spokenValueProperty,
                           CropBars::guideValue(m_store.stringValue(CropOverlays::storageKey).value_or(QString())));
    m_escape->setEnabled(!values().searchIsFocused);
    if (m_panel) {
        if (m_hooks.orientation)
            m_panel->setOrientation(m_hooks.orientation());
        if (m_hooks.straighten && m_hooks.straighten() != m_panel->angles().shown())
            m_panel->setStraighten(m_hooks.straighten());
    }
}

void CropBar::build()
{
    for (QWidget* w : std::as_const(m_widgets))
        delete w;
    m_widgets.clear();
    for (const CropBarItem& item : std::as_const(m_items)) {
        QWidget* w;
        if (item.part == CropBarPart::rule) {
            w = new CropBarRule(this);
        } else {
            auto* b = new CropBarButton(item.symbol, item.help, [this, part = item.part] { trigger(part); }, m_store, this);
            if (item.part == CropBarPart::apply)
                b->setTint(CropBarColours::confirm());
            if (item.part == CropBarPart::shapeMenu || item.part == CropBarPart::guideMenu || item.part == CropBarPart::turn)
                b->setGlyphSize(CropBars::menuGlyphSize);
            b->setFrameGlyph(CropBars::menuGlyphSize);
            if (item.part == CropBarPart::shapeMenu || item.part == CropBarPart::guideMenu)
                b->setLook(CropBarLook::menu);
            else if (item.part == CropBarPart::turn)
                b->setLook(CropBarLook::turn);
            if (item.universal)
                Tip::attach(b, TipContent::exempt(QString::fromLatin1(CropBars::universalExemption)), m_store);
            w = b;
        }
        m_row->addWidget(w);
        m_widgets.append(w);
    }
}

CropBarButton* CropBar::button(CropBarPart part) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].part == part)
            return qobject_cast<CropBarButton*>(m_widgets.value(i));
    return nullptr;
}

void CropBar::trigger(CropBarPart part)
{
    Q_ASSERT(thread() == QThread::currentThread());
    const CropChoice crop = m_hooks.crop ? m_hooks.crop() : CropChoice::centred();
    switch (part) {
    case CropBarPart::back:
        if (m_hooks.onBack)
            m_hooks.onBack();
        return;
    case CropBarPart::fitFill:
        m_hooks.setCrop(CropBars::toggledFit(crop));
        break;
    case CropBarPart::centre:
        m_hooks.setCrop(CropBars::centred(crop));
        break;
    case CropBarPart::reset:
        m_hooks.setCrop(CropChoice::centred());
        break;
    case CropBarPart::applyToAll:
        if (m_hooks.onApplyToAll)
            m_hooks.onApplyToAll(crop);
        return;
    case CropBarPart::apply:
        if (!values().searchIsFocused && m_hooks.onClose)
            m_hooks.onClose();
        return;
    case CropBarPart::turn: {
        // Opened from the keyboard (only Tab gives the control the keyboard), the keys go on
        // inside the panel; Escape closes it and gives them back to the control.
        const CropBarButton* control = button(CropBarPart::turn);
        setTurning(!m_turning);
        if (m_turning && m_panel && control && control->hasFocus())
            m_panel->takeKeyboard();
        return;
    }
    case CropBarPart::shapeMenu:
    case CropBarPart::guideMenu:
        openMenu(part);
        return;
    case CropBarPart::rule:
        return;
    }
    refresh();
}

void CropBar::pickShape(int row)
{
    const std::optional<SizeShape> own = m_hooks.ownShape ? m_hooks.ownShape() : std::nullopt;
    const int offset = own.value_or(SizeShape::automatic) == SizeShape::custom ? 1 : 0;
    const int at = row - offset;
    if (at < 0 || at >= CropBars::offeredShapes().size() || !m_hooks.onPickOwnShape)
        return;
    m_hooks.onPickOwnShape(CropBars::offeredShapes()[at]);
}

void CropBar::pickGuide(int row)
{
    if (row < 0 || row >= CropOverlays::allCases().size())
        return;
    m_store.setString(CropOverlays::storageKey, CropOverlays::rawValue(CropOverlays::allCases()[row]));
}

void CropBar::openMenu(CropBarPart part)
{
    CropBarButton* anchor = button(part);
    if (!anchor)
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool shapes = part == CropBarPart::shapeMenu;
    const QList<CropMenuRow> rows = shapes
        ? CropBars::shapeRows(m_hooks.ownShape ? m_hooks.ownShape() : std::nullopt)
        : CropBars::guideRows(m_store.stringValue(CropOverlays::storageKey).value_or(QStringLiteral("thirds")));
    for (int i = 0; i < rows.size(); ++i) {
        QAction* action = menu->addAction(rows[i].title);
        action->setCheckable(true);
        action->setChecked(rows[i].checked);
        action->setEnabled(rows[i].choosable);
        connect(action, &QAction::triggered, this, [this, shapes, i] { shapes ? pickShape(i) : pickGuide(i); });
    }
    // From the keyboard the menu opens on the ticked row, where the arrows go on from.
    if (anchor->hasFocus()) {
        QAction* start = nullptr;
        for (QAction* action : menu->actions())
            if (action->isEnabled() && (!start || (action->isChecked() && !start->isChecked())))
                start = action;
        if (start)
            menu->setActiveAction(start);
    }
    // Under the control, or over it when the screen has no room below (the docked bar lies along
    // the window's foot).
    WindowPlacement::popUpMenu(*menu, *anchor);
}

void CropBar::setTurning(bool turning)
{
    if (turning == m_turning)
        return;
    m_turning = turning;
    if (CropBarButton* turn = button(CropBarPart::turn))
        turn->setOn(turning);
    if (turning) {
        // The panel keeps its own inset; the popover adds only its bubble and beak.
        auto* popup = new RailPopover(TurnPanelView::widthAt(m_store), 0, 0, this);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        TurnPanelView::Hooks hooks;
        hooks.onTurn = m_hooks.onTurn;
        hooks.onStraighten = m_hooks.onStraighten;
        hooks.onGesture = m_hooks.onStraightenGesture;
        m_panel = new TurnPanelView(m_hooks.orientation ? m_hooks.orientation() : Orientation(),
                                    m_hooks.straighten ? m_hooks.straighten() : 0, std::move(hooks), m_store, popup);
        popup->content()->addWidget(m_panel);
        // Closing the popup in any way (a click outside, Escape) ends the turning state.
        connect(popup, &QObject::destroyed, this, [this] {
            m_turning = false;
            if (CropBarButton* turn = button(CropBarPart::turn))
                turn->setOn(false);
            refresh();
        });
        m_popup = popup;
        // Inside the screen's work area like every pop-over: above the bar when it runs along the
        // window's foot. A click on the turn control while it is open only closes it.
        if (CropBarButton* turn = button(CropBarPart::turn)) {
            popup->setOpener(turn);
            popup->showUnder(turn);
        } else {
            popup->show();
        }
    } else if (m_popup) {
        m_popup->close();
    }
    refresh();
}
