/*
 * Builds the strip's controls once and afterwards only feeds them: new inputs become a plan, the
 * plan is pushed into the child widgets, and the groups are then placed by hand, as the deck has
 * no layout of its own. The buttons' painters read the current inputs and plan, so a change to
 * either must be followed by apply(). Clicks go out through the owner's actions and do not alter
 * the inputs here; new state comes back through setInputs(). Placement also decides what yields
 * when room is short: the size menu, the count or the folding actions.
 */
#include "BrevixUI/Deck/DeckView.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Deck/DeckControls.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

const QString segmentGlyphExemption = QStringLiteral("a universal glyph a professional reads at a glance (owner, 2026-09-16)");
constexpr double menuIndicator = 9;
constexpr double menuIndicatorGap = 4;

// The margins are zero so that a group's size hint is just its visible children and the gaps
// between them, which the placement arithmetic relies on.
QWidget* row(QWidget* parent, double spacing)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(spacing));
    layout->setAlignment(Qt::AlignVCenter);
    return widget;
}

// The switch's track: "controlRest" with corners of 8, dimmed to 0.4 while it waits for pictures.
class DeckSwitchFrame : public QWidget {
public:
    explicit DeckSwitchFrame(QWidget* parent) : QWidget(parent) {}
    void setDimmed(bool dimmed)
    {
        m_dimmed = dimmed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_dimmed ? 0.4 : 1.0);
        ControlPaint::fillRounded(p, QRectF(rect()), 8,
                                  DesignEnvironment::values(this).colors()(QStringLiteral("controlRest")));
    }

private:
    bool m_dimmed = false;
};

// A text face with the menu's indicator after it (as large as the text size makes it), centred in
// the button.
void paintMenuFace(QPainter& p, const DeckButton& b, const UIFont& font, double indicator, const QString& text,
                   const QColor& ink)
{
    // Text, gap and indicator are centred as one block. With a text 50 wide and an indicator of 9,
    // the block is 63; in a button 80 wide it starts at 8.5 and the chevron is centred at 67.
    const double w = font.advance(text) + menuIndicatorGap + indicator;
    const QRectF r(b.rect());
    const double x = r.center().x() - w / 2;
    p.setPen(ink);
    // Half of ascent minus descent below the centre puts the baseline where the line's box is
    // centred: ascent 12 and descent 4 give 4 down, so the box reaches 8 either way.
    font.draw(p, QPointF(x, r.center().y() + (font.ascent() - font.descent()) / 2), text);
    DeckPaint::symbol(p, QStringLiteral("chevron.down"), QPointF(x + w - indicator / 2, r.center().y() + 0.5), indicator,
                      Tokens::FontWeight::semibold, ink);
}

}

DeckView::DeckView(DefaultsStore& store, Actions actions, QWidget* parent)
    : QWidget(parent), m_store(store), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("deck"));
    setFixedHeight(int(stripHeightAt(store)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PointerCursor::attach(this, QCursor(Qt::ArrowCursor));
    // The children must exist before apply() runs, whether from here or from a change of text
    // size, because it touches them without null checks.
    build();
    TextScale::follow(this, store, [this] { apply(); });
    apply();
}

// Rounds the text up before padding so that a fraction of a point is not cut off: an advance of
// 41.3 with padX 8 gives 42 + 16 = 58. The weight has to be the one the button paints with.
QSizeF DeckView::textButtonSize(const QString& text, double padX, double padY, Tokens::FontWeight weight) const
{
    const UIFont font = TextScale::appFont(13, weight, false, m_store);
    return QSizeF(std::ceil(font.advance(text)) + 2 * padX, std::ceil(font.height()) + 2 * padY);
}

// Runs once, from the constructor. The order in which widgets are added is their order on the
// strip. Buttons made with an empty QSizeF get their real size in apply(), once their text is
// known.
void DeckView::build()
{
    m_leading = row(this, 12);
    m_switch = new DeckSwitchFrame(m_leading);
    auto* switchRow = new QHBoxLayout(m_switch);
    switchRow->setSpacing(2);
    m_switch->layout()->setContentsMargins(int(switchPadding), int(switchPadding), int(switchPadding),
                                           int(switchPadding));
    m_switch->setAccessibleName(QStringLiteral("Layout"));
    ContractProbe::tag(m_switch, QStringLiteral("deck.view"), QString());
    // The same order is assumed in apply(), where index 0 is checked for the grid and index 1 for
    // the list.
    const MainWindowLayout layouts[] = {MainWindowLayout::grid, MainWindowLayout::list};
    for (int i = 0; i < 2; ++i) {
        const MainWindowLayout layout = layouts[i];
        auto* segment = new DeckButton(QSizeF(segmentWidth, segmentHeight), [this, layout](QPainter& p, const DeckButton& b) {
            const ThemedColor colours = DesignEnvironment::values(&b).colors();
            const bool current = m_inputs.layout == layout;
            const QRectF r(b.rect());
            // A child widget paints with its own painter, so the frame's dimming does not reach
            // the segment and is repeated here.
            p.setOpacity(m_plan.controlsEnabled ? 1.0 : 0.4);
            if (current) {
                // The plate's shadow: black at 18 %, one point down, soft by one point.
                ControlPaint::fillRounded(p, r.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5), 4.5,
                                          QColor(0, 0, 0, int(0.18 * 255 * 0.5)));
                // Each fill has alpha 22 of 255. Where the two overlap they add up to about 16.5 %
                // black, while the outer half point has only the first, which gives the soft edge.
                ControlPaint::fillRounded(p, r.translated(0, 1), 4, QColor(0, 0, 0, int(0.18 * 255 * 0.5)));
                ControlPaint::fillRounded(p, r, 4, colours(QStringLiteral("panel")));
            }
            const bool lit = current || (b.isHovering() && b.isEnabled());
            DeckPaint::symbol(p, layout == MainWindowLayout::grid ? QStringLiteral("square.grid.2x2")
                                                                  : QStringLiteral("list.bullet"),
                              r.center(), TextScale::glyphSide(11, m_store), Tokens::FontWeight::medium,
                              colours(lit ? QStringLiteral("text1") : QStringLiteral("text3")));
        }, m_switch);
        segment->setAccessibleName(layout == MainWindowLayout::grid ? QStringLiteral("Show as a grid")
                                                                    : QStringLiteral("Show as a list"));
        segment->setCheckable(true);
        Tip::attach(segment, TipContent::exempt(segmentGlyphExemption), m_store);
        // A checkable button flips its own check mark on a click, so clicking the current segment
        // would clear it. The apply() at the end sets both marks again from m_inputs, whether or
        // not the owner took the new layout.
        connect(segment, &QAbstractButton::clicked, this, [this, layout] {
            if (m_actions.setLayout)
                m_actions.setLayout(layout);
            apply();
        });
        m_switch->layout()->addWidget(segment);
        m_segments[i] = segment;
    }
    m_leading->layout()->addWidget(m_switch);

    m_size = new DeckButton(QSizeF(), [this](QPainter& p, const DeckButton& b) {
        const ThemedColor colours = DesignEnvironment::values(&b).colors();
        const QColor ink = colours(b.isHovering() && b.isEnabled() ? QStringLiteral("text1") : QStringLiteral("text3"));
        p.setOpacity(m_plan.controlsEnabled ? 1.0 : 0.4);
        paintMenuFace(p, b, TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store),
                      TextScale::glyphSide(menuIndicator, m_store), m_plan.sizeMenu.label, ink);
    }, m_leading);
    Tip::attach(m_size, TipContent::exempt(QStringLiteral("it shows its value, and the menu names every choice")), m_store);
    // The menu is built anew for each click, so its entries are those of the current plan. It
    // opens at the button's lower left corner.
    connect(m_size, &QAbstractButton::clicked, this, [this] {
        sizeMenu()->exec(m_size->mapToGlobal(QPoint(0, m_size->height())));
    });
    m_leading->layout()->addWidget(m_size);

    m_select = new DeckButton(QSizeF(), [this](QPainter& p, const DeckButton& b) {
        const ThemedColor colours = DesignEnvironment::values(&b).colors();
        const bool selecting = m_inputs.isSelecting;
        const QRectF r(b.rect());
        QColor ink = colours(b.isHovering() ? QStringLiteral("text1") : QStringLiteral("text3"));
        // The brand fill and its ink override the hover colours, so while selecting the button
        // looks the same with or without the pointer.
        if (selecting) {
            ControlPaint::fillRounded(p, r, 4, colours.brand());
            ink = colours.onBrand();
        } else if (b.isHovering()) {
            ControlPaint::fillRounded(p, r, 4, colours(QStringLiteral("controlRest")));
        }
        // Must stay the weight that apply() measures with: semibold while selecting, medium
        // otherwise. With another weight the word would not match the width reserved for it.
        const UIFont font = TextScale::appFont(
            13, selecting ? Tokens::FontWeight::semibold : Tokens::FontWeight::medium, false, m_store);
        ControlPaint::textLine(p, font, r, DeckSelect::word(selecting), ink, true);
    }, m_leading);
    PointerCursor::attach(m_select, QCursor(Qt::PointingHandCursor));
    Tip::attach(m_select, TipContent::exempt(QStringLiteral("the button says Select or Done; the word is the name")),
                m_store);
    connect(m_select, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onSelect)
            m_actions.onSelect();
    });
    m_leading->layout()->addWidget(m_select);

    m_trailing = row(this, 12);
    auto* trailingLayout = static_cast<QHBoxLayout*>(m_trailing->layout());
    // The stretch comes first and takes the spare width, which keeps the receipt and the read-out
    // at the right end.
    trailingLayout->addStretch(1);
    m_receipt = new DeckReceiptView(m_store, m_trailing);
    trailingLayout->addWidget(m_receipt);
    m_readoutGroup = row(m_trailing, 12);
    // Fixed, so that the group keeps the width of its hint and a shortage of room in the trailing
    // group is not taken from the read-out.
    m_readoutGroup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    trailingLayout->addWidget(m_readoutGroup);

    m_count = new QLabel(m_readoutGroup);
    AppFont::apply(m_count, 13, m_store, Tokens::FontWeight::regular, true);
    m_readoutGroup->layout()->addWidget(m_count);

    m_zoom = new DeckButton(QSizeF(), [this](QPainter& p, const DeckButton& b) {
        const ThemedColor colours = DesignEnvironment::values(&b).colors();
        paintMenuFace(p, b, TextScale::appFont(13, Tokens::FontWeight::medium, true, m_store),
                      TextScale::glyphSide(menuIndicator, m_store), m_plan.zoomLabel.value_or(QString()),
                      colours(QStringLiteral("text1")));
    }, m_readoutGroup);
    m_zoom->setAccessibleName(QStringLiteral("Zoom"));
    Tip::attach(m_zoom, TipContent::exempt(QStringLiteral("the label is the zoom, and the menu names every choice")),
                m_store);
    connect(m_zoom, &QAbstractButton::clicked, this, [this] {
        zoomMenu()->exec(m_zoom->mapToGlobal(QPoint(0, m_zoom->height())));
    });
    m_readoutGroup->layout()->addWidget(m_zoom);

    m_overlay = new DeckOverlayButton(m_readoutGroup);
    m_overlay->setAccessibleName(QStringLiteral("What is drawn over the pictures"));
    PointerCursor::attach(m_overlay, QCursor(Qt::PointingHandCursor));
    connect(m_overlay, &QAbstractButton::clicked, this, [this] { cycleOverlay(); });
    m_readoutGroup->layout()->addWidget(m_overlay);
}

// The menu deletes itself when it closes. Each action carries its position in the plan's entries,
// and chooseSize() turns that position back into a value.
QMenu* DeckView::sizeMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < m_plan.sizeMenu.entries.size(); ++i)
        menu->addAction(m_plan.sizeMenu.entries.at(i), this, [this, i] { chooseSize(i); });
    return menu;
}

QMenu* DeckView::zoomMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const DeckZoomMenu::Entry& entry : DeckZoomMenu::entries()) {
        if (!entry.zoom)
            menu->addSeparator();
        else
            menu->addAction(entry.title, this, [this, z = *entry.zoom] { zoom(z); });
    }
    return menu;
}

// The position counts in menu order, so the arrays here must run in the same order as the plan's
// entries; in the list layout, entry 1 is medium. A position outside the array is ignored, as is a
// choice for which the owner set no action.
void DeckView::chooseSize(int entry)
{
    if (m_inputs.layout == MainWindowLayout::grid) {
        if (entry >= 0 && entry < int(std::size(ContactSheet::allDensities)) && m_actions.setDensity)
            m_actions.setDensity(ContactSheet::allDensities[entry]);
    } else {
        const RowDensity sizes[] = {RowDensity::compact, RowDensity::medium, RowDensity::large};
        if (entry >= 0 && entry < 3 && m_actions.setRowDensity)
            m_actions.setRowDensity(sizes[entry]);
    }
}

void DeckView::zoom(DeckZoom command)
{
    if (m_actions.onZoom)
        m_actions.onZoom(command);
}

void DeckView::cycleOverlay()
{
    if (!m_plan.overlay)
        return;
    // Both values are worked out before either setter is called. If the first setter leads to new
    // inputs and a new plan, the second still writes the value that belongs to the same click.
    const DeckOverlay::Write write = DeckOverlay::next(*m_plan.overlay, m_inputs.showsNumber.has_value());
    if (write.showsNumber && m_actions.setShowsNumber)
        m_actions.setShowsNumber(*write.showsNumber);
    if (m_actions.setShowsTags)
        m_actions.setShowsTags(write.showsTags);
}

void DeckView::setInputs(const DeckInputs& inputs)
{
    // Whether the middle holds actions is the view's own: the owner places them separately.
    DeckInputs next = inputs;
    // Overwritten before the comparison, so whatever the caller put in this field can neither
    // force a new plan nor hide the actions from it.
    next.hasActions = m_actionsView != nullptr;
    if (next == m_inputs && !m_plan.summary.isEmpty())
        return;
    m_inputs = next;
    apply();
}

// The strip grows by as much as a glyph of 16 does: if the text size turns 16 into 20, the strip
// is 4 higher than stripHeight.
double DeckView::stripHeightAt(const DefaultsStore& store)
{
    constexpr double barGlyph = 16;
    return stripHeight + TextScale::glyphSide(barGlyph, store) - barGlyph;
}

// The one route from state to widgets, used for new inputs, new actions and a new text size. The
// order matters: the plan first, then each part's visibility and ideal size, then the groups'
// sizes, and place() last, because it measures all of these.
void DeckView::apply()
{
    setFixedHeight(int(stripHeightAt(m_store)));
    m_plan = planDeck(m_inputs);
    ContractProbe::tag(this, QStringLiteral("deck"), m_plan.summary);
    setAccessibleName(m_plan.summary);

    // The switch and the size menu wait for pictures.
    static_cast<DeckSwitchFrame*>(m_switch)->setDimmed(!m_plan.controlsEnabled);
    // The segments grow as their glyphs do, keeping the room around them.
    const double grown = TextScale::glyphSide(11, m_store) - 11;
    for (int i = 0; i < 2; ++i) {
        DeckButton* segment = m_segments[i];
        // With a glyph grown from 11 to 14, both sides of the segment gain 3.
        segment->setIdealSize(QSizeF(segmentWidth + grown, segmentHeight + grown));
        segment->setEnabled(m_plan.controlsEnabled);
        segment->setChecked(m_inputs.layout == (i == 0 ? MainWindowLayout::grid : MainWindowLayout::list));
        PointerCursor::attach(segment, m_plan.controlsEnabled ? std::optional<QCursor>(Qt::PointingHandCursor)
                                                              : std::nullopt);
        // The painter reads the plan and the inputs, which the button itself knows nothing of, so
        // it has to be told to repaint.
        segment->update();
    }

    const UIFont medium = TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store);
    const double indicator = TextScale::glyphSide(menuIndicator, m_store);
    // The 12 leaves 6 on either side of the centred face: a label 60.2 wide with an indicator of 9
    // gives 61 + 4 + 9 + 12 = 86.
    m_size->setIdealSize(QSizeF(std::ceil(medium.advance(m_plan.sizeMenu.label)) + menuIndicatorGap + indicator + 12,
                                std::ceil(medium.height()) + 10));
    m_size->setEnabled(m_plan.controlsEnabled);
    m_size->setAccessibleName(m_plan.sizeMenu.tip);
    m_size->setProperty(DeckView::spokenValueProperty, m_plan.sizeMenu.label);
    ContractProbe::tag(m_size, QStringLiteral("deck.size"), m_plan.sizeMenu.label);
    m_size->update();

    m_select->setVisible(m_plan.selectWord.has_value());
    if (m_plan.selectWord) {
        const Tokens::FontWeight weight = m_inputs.isSelecting ? Tokens::FontWeight::semibold : Tokens::FontWeight::medium;
        m_select->setIdealSize(textButtonSize(*m_plan.selectWord, 8, 4, weight));
        m_select->setAccessibleName(DeckSelect::spokenName(m_inputs.isSelecting));
        ContractProbe::tag(m_select, QStringLiteral("deck.select"), *m_plan.selectWord);
        m_select->update();
    }

    // Keeps the last placement's decision on whether the count yields; place() decides it again
    // below.
    m_count->setVisible(m_plan.readoutText.has_value() && !m_countGivesWay);
    // Set even while the label is hidden, because trailingStart() measures its size hint to find
    // out whether it could come back.
    m_count->setText(m_plan.readoutText.value_or(QString()));
    ContractProbe::tag(m_count, QStringLiteral("deck.count"), m_plan.readoutText.value_or(QString()));
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText, DesignEnvironment::values(this).colors()(QStringLiteral("text3")));
    m_count->setPalette(palette);

    m_zoom->setVisible(m_plan.zoomLabel.has_value());
    if (m_plan.zoomLabel) {
        // The same size, weight and flags as in the button's painter, so that the measured width
        // is that of the drawn label.
        const UIFont digits = TextScale::appFont(13, Tokens::FontWeight::medium, true, m_store);
        m_zoom->setIdealSize(QSizeF(std::ceil(digits.advance(*m_plan.zoomLabel)) + menuIndicatorGap + indicator,
                                    std::ceil(digits.height())));
        m_zoom->setProperty(DeckView::spokenValueProperty, *m_plan.zoomLabel);
        ContractProbe::tag(m_zoom, QStringLiteral("deck.zoom"), *m_plan.zoomLabel);
        m_zoom->update();
    }

    m_overlay->setGlyphSide(TextScale::glyphSide(DeckOverlayButton::glyph, m_store));
    m_overlay->setVisible(m_plan.overlay.has_value());
    if (m_plan.overlay) {
        m_overlay->setSymbol(DeckOverlay::symbol(*m_plan.overlay));
        m_overlay->setProperty(DeckView::spokenValueProperty, DeckOverlay::spokenValue(*m_plan.overlay));
        Tip::attach(m_overlay, TipContent(DeckOverlay::tip(*m_plan.overlay, m_inputs.showsNumber.has_value())), m_store);
    }

    m_receipt->setVisible(m_plan.receipt.has_value());
    if (m_plan.receipt) {
        m_receipt->setText(*m_plan.receipt);
        // Without a dismiss in the inputs the receipt gets an empty function, which also replaces
        // one left from an earlier receipt.
        m_receipt->setDismiss(m_inputs.hasDismiss ? std::function<void()>([this] {
            if (m_actions.onDismissReceipt)
                m_actions.onDismissReceipt();
        })
                                                  : std::function<void()>());
    }
    // Asked relative to the group, because plain visibility is false for every child until the
    // deck itself is on screen. The group hides when all three are gone, so that it leaves no gap
    // beside the receipt.
    m_readoutGroup->setVisible(m_count->isVisibleTo(m_readoutGroup) || m_zoom->isVisibleTo(m_readoutGroup)
                               || m_overlay->isVisibleTo(m_readoutGroup));
    m_leading->adjustSize();
    m_readoutGroup->adjustSize();
    place();
    update();
}

// The deck becomes the view's parent and deletes the previous one later, through the event loop.
// Passing the view it already holds keeps it and only renews the folding callbacks; null removes
// the view. The callbacks go with the view they belong to.
void DeckView::setActionsView(QWidget* actions, FoldingActions folding)
{
    if (m_actionsView && m_actionsView != actions)
        m_actionsView->deleteLater();
    m_actionsView = actions;
    m_folding = actions ? std::move(folding) : FoldingActions();
    if (actions) {
        actions->setParent(this);
        // Setting a parent hides a widget, so it must be shown again.
        actions->show();
    }
    m_inputs.hasActions = actions != nullptr;
    apply();
}

void DeckView::setCentre(QWidget* centre)
{
    if (m_centre && m_centre != centre)
        m_centre->deleteLater();
    m_centre = centre;
    if (centre) {
        centre->setParent(this);
        // The filter reports when the owner shows or hides the centre, which place() must know.
        // The plan does not depend on the centre, so placing is enough and apply() is not needed.
        centre->installEventFilter(this);
        centre->show();
        // Puts it above the groups, which it may overlap when the strip is too narrow for
        // everything.
        centre->raise();
    }
    place();
}

bool DeckView::eventFilter(QObject* watched, QEvent* event)
{
    // The centre shows or goes (a crop opened or closed): the count may have room again.
    if (watched == m_centre && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        place();
    return QWidget::eventFilter(watched, event);
}

// Measures and decides in a fixed order, as each step changes what the next one measures. The size
// menu's visibility alters the leading group's width, that width sets the room for the actions,
// and folding alters the actions' size hint. With the centre shown, placeCentre() decides about
// the count in place of fitActions().
void DeckView::place()
{
    const QRectF bounds = QRectF(rect()).adjusted(sidePadding, 0, -sidePadding, 0);
    // Hidden is asked rather than visible, so the answer is also right before the deck is on
    // screen.
    const bool centreShown = m_centre && !m_centre->isHidden();
    setSizeGivesWay(centreShown && sizeMustGiveWay(bounds));
    const QSizeF leading = m_leading->sizeHint();
    if (!centreShown)
        fitActions(bounds, leading.width());
    const QSizeF middle = m_actionsView ? QSizeF(m_actionsView->sizeHint()) : QSizeF(0, 0);
    const DeckRow::Placement p = DeckRow::place(bounds, leading, middle, bounds.height(), DeckRow::deckGap);
    // Lay the groups out now, shown or not (a proof draws the deck without showing it).
    m_leading->setGeometry(p.leading.toRect());
    m_leading->layout()->setGeometry(m_leading->rect());
    if (m_actionsView)
        m_actionsView->setGeometry(p.middle.toRect());
    QRectF trailing = p.trailing;
    if (centreShown)
        trailing = placeCentre(bounds, p.leading.right(), trailing);
    m_trailing->setGeometry(trailing.toRect());
    m_trailing->layout()->setGeometry(m_trailing->rect());
}

QRectF DeckView::placeCentre(const QRectF& bounds, double leadingEnd, const QRectF& trailing)
{
    // The centre keeps clear of the words on both sides at every text size: it moves off the
    // middle into the room between them and the receipt shortens to what is left after it; when
    // the room is still too narrow the count gives way to it (the picture's own line over the
    // stage tells its sizes).
    const QSizeF want = QSizeF(m_centre->sizeHint()).boundedTo(QSizeF(size()));
    // With the leading group ending at 200, the trailing content starting at 500 and a gap of 12,
    // the room is 212 to 488, or 276. A centre 320 wide does not fit. If the content starts at 600
    // without the count, the room is 376, so the count goes and the centre sits at 212 to 532.
    std::optional<QRectF> at = DeckRow::centre(bounds, leadingEnd, trailingStart(bounds, true), want, DeckRow::deckGap);
    const bool givesWay = !at && m_plan.readoutText;
    if (givesWay)
        at = DeckRow::centre(bounds, leadingEnd, trailingStart(bounds, false), want, DeckRow::deckGap);
    setCountGivesWay(givesWay);
    // Narrower still than the centre (a window at its least width): it stays in the middle.
    const QRectF centre = at.value_or(QRectF(bounds.center() - QPointF(want.width(), want.height()) / 2, want));
    m_centre->setGeometry(centre.toRect());
    if (!at)
        return trailing;
    // The trailing group loses room only on its left and still ends at the same right edge. From
    // 300 to 800, with a centre that ends at 532, it becomes 544 to 800. The width stops at zero
    // when the centre leaves nothing.
    const double from = std::max(trailing.left(), centre.right() + DeckRow::deckGap);
    return QRectF(from, trailing.top(), std::max(0.0, trailing.right() - from), trailing.height());
}

bool DeckView::sizeMustGiveWay(const QRectF& bounds) const
{
    // While a picture is open the size menu sizes nothing in view: where the centre would not fit
    // between the groups even with the count gone, the menu gives way to it too.
    const double withSize = m_leading->sizeHint().width()
                          + (m_sizeGivesWay ? m_size->sizeHint().width() + m_leading->layout()->spacing() : 0);
    const QSizeF want = QSizeF(m_centre->sizeHint()).boundedTo(QSizeF(size()));
    return !DeckRow::centre(bounds, bounds.left() + withSize, trailingStart(bounds, false), want, DeckRow::deckGap);
}

void DeckView::setSizeGivesWay(bool givesWay)
{
    // Changing visibility can bring a LayoutRequest and so another place(). Doing nothing for an
    // unchanged answer lets that second pass settle.
    if (givesWay == m_sizeGivesWay)
        return;
    m_sizeGivesWay = givesWay;
    m_size->setVisible(!givesWay);
    m_leading->adjustSize();
}

// Gives the x where the trailing group's content would begin if it were packed against the right
// edge. It goes by the plan's text and not by the label's visibility, so a caller can ask about
// the count while it is hidden.
double DeckView::trailingStart(const QRectF& bounds, bool withCount) const
{
    QList<QSizeF> readout;
    if (withCount && m_plan.readoutText)
        readout << QSizeF(m_count->sizeHint());
    for (const QWidget* part : {static_cast<QWidget*>(m_zoom), static_cast<QWidget*>(m_overlay)})
        if (!part->isHidden())
            readout << QSizeF(part->sizeHint());
    QList<QSizeF> parts;
    // The receipt counts at its minimum width, since it is the part that can shorten.
    if (m_plan.receipt)
        parts << QSizeF(m_receipt->minimumSizeHint());
    // The read-out enters as a single part, just as it is nested in the widgets, and an empty one
    // is left out so that it adds no gap.
    if (!readout.isEmpty())
        parts << DeckRow::sizeThatFits(std::nullopt, std::nullopt, readout, DeckRow::deckGap);
    return bounds.right() - DeckRow::sizeThatFits(std::nullopt, std::nullopt, parts, DeckRow::deckGap).width();
}

void DeckView::fitActions(const QRectF& bounds, double leadingWidth)
{
    if (!m_actionsView || !m_folding.fitTo || !m_folding.fullWidth) {
        setCountGivesWay(false);
        return;
    }
    // As with the crop bar: the count gives way before the actions fold.
    const auto room = [&](bool withCount) {
        return DeckRow::middleRoom(bounds, leadingWidth, trailingStart(bounds, withCount), DeckRow::deckGap);
    };
    // With actions 400 wide, room for 350 beside the count and 460 without it, the count goes and
    // nothing folds. Actions 500 wide lose the count as well and then fold to 460.
    const bool givesWay = m_plan.readoutText && m_folding.fullWidth() > room(true);
    setCountGivesWay(givesWay);
    // Called even when everything fits, so that actions folded earlier can open again in a wider
    // strip.
    m_folding.fitTo(room(!givesWay));
}

void DeckView::setCountGivesWay(bool givesWay)
{
    if (givesWay == m_countGivesWay)
        return;
    m_countGivesWay = givesWay;
    m_count->setVisible(m_plan.readoutText.has_value() && !givesWay);
    // Follows the count's new state at once, because the trailing row is laid out later in the
    // same place() pass.
    m_readoutGroup->setVisible(!m_count->isHidden() || !m_zoom->isHidden() || !m_overlay->isHidden());
    m_readoutGroup->adjustSize();
}

// The middle counts as zero wide, so neither the actions nor the centre makes the deck ask for
// more width. The side padding is added on both sides, as place() takes it off again.
QSize DeckView::sizeHint() const
{
    const QSizeF ideal = DeckRow::sizeThatFits(std::nullopt, stripHeightAt(m_store), {QSizeF(m_leading->sizeHint()), QSizeF(0, 0),
                                                                       QSizeF(m_trailing->sizeHint())},
                                               DeckRow::deckGap);
    return QSize(int(std::ceil(ideal.width() + 2 * sidePadding)), int(stripHeightAt(m_store)));
}

// A least width of zero lets the window become narrower than the content; place() then decides
// what yields.
QSize DeckView::minimumSizeHint() const
{
    return QSize(0, int(stripHeightAt(m_store)));
}

bool DeckView::event(QEvent* event)
{
    // A part's size changed (the centre's bar, a readout's words): placed again.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void DeckView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void DeckView::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    QPainter p(this);
    p.fillRect(rect(), colours(QStringLiteral("panel")));
    // Drawn after the panel colour, which would otherwise cover this line along the top edge.
    p.fillRect(QRectF(0, 0, width(), 1), colours(QStringLiteral("borderStrong")));
}
