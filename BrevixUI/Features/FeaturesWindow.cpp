/*
 * Lays out and runs the features window. Sizes, fills and neighbours come from free functions that
 * hold no state, and the widgets paint and pass on events. The window holds what the tab buttons
 * draw from, the shown tab and the hovered one; a click, an arrow key and the What's New link all
 * end in setTab(), which runs showTab() and then emits tabChanged(). Typing runs filter(), which
 * hands the kept features to the Features tab before showTab() chooses between its rows and the
 * no-match message. showTab() alone decides which page is visible, and makes the guide page when
 * it is first needed.
 */
#include "BrevixUI/Features/FeaturesWindow.h"

#include "DesignKit/Controls/FocusRingOverlay.h"
#include "BrevixUI/Look/OverlayScrollBar.h"

#include "BrevixUI/Features/FeaturePieces.h"
#include "BrevixUI/Features/FeaturesTab.h"
#include "BrevixUI/Features/WhatsNewTab.h"
#include "BrevixUI/Look/OverlayScrollBar.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Signals/WhatsNewRules.h"

#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace FeaturesWindowPlan {

namespace {

UIFont titleFont(double scale)
{
    return UIFont(13 * scale, Tokens::FontWeight::semibold);
}

UIFont pillFont(double scale)
{
    return UIFont(11 * scale, Tokens::FontWeight::semibold, true);
}

}

// Measures the label first, then places its pieces from the left, each centred on the button's
// middle. At scale 1 the symbol starts at 16 and is 11 wide, so the title starts at 16 + 11 + 6 =
// 33. Only the Features tab gets a count; for the others it stays empty and the pill is left
// unset.
TabButton tabButton(FeaturesWindowTab tab, int catalogueSize, double scale)
{
    TabButton plan;
    const double symbol = 11 * scale;
    const UIFont title = titleFont(scale);
    const UIFont pill = pillFont(scale);
    double labelHeight = std::max(symbol, title.height());
    double labelWidth = symbol + TabButton::spacing + title.advance(FeaturesWindowTabs::title(tab));
    double pillWidth = 0;
    if (tab == FeaturesWindowTab::features) {
        plan.count = QString::number(catalogueSize);
        pillWidth = pill.advance(plan.count) + 2 * TabButton::pillPadding;
        labelWidth += TabButton::spacing + pillWidth;
        labelHeight = std::max(labelHeight, pill.height());
    }
    // Rounded up to whole units, so that toSize() in the button cuts nothing off and the pieces
    // are centred on the height the widget really gets.
    plan.size = QSizeF(std::ceil(labelWidth + 2 * TabButton::horizontal), std::ceil(labelHeight + 2 * TabButton::vertical));
    const double middle = plan.size.height() / 2;
    double x = TabButton::horizontal;
    plan.symbol = QRectF(x, middle - symbol / 2, symbol, symbol);
    x += symbol + TabButton::spacing;
    plan.titleBaseline = QPointF(x, middle - title.height() / 2 + title.ascent());
    x += title.advance(FeaturesWindowTabs::title(tab));
    if (!plan.count.isEmpty()) {
        x += TabButton::spacing;
        plan.pill = QRectF(x, middle - pill.height() / 2, pillWidth, pill.height());
        plan.pillBaseline = QPointF(x + TabButton::pillPadding, middle - pill.height() / 2 + pill.ascent());
    }
    return plan;
}

std::optional<QString> fill(FeaturesWindowTab button, FeaturesWindowTab shown, std::optional<FeaturesWindowTab> hovered)
{
    // Tested before the hover, so the shown tab keeps its fill while the pointer is over it. With
    // nothing hovered, the empty optional below equals no button.
    if (button == shown)
        return QStringLiteral("card");
    if (hovered == button)
        return QStringLiteral("controlRest");
    return std::nullopt;
}

QString ink(FeaturesWindowTab button, FeaturesWindowTab shown)
{
    return button == shown ? QStringLiteral("text1") : QStringLiteral("text2");
}

std::optional<FeaturesWindowTab> afterLeave(std::optional<FeaturesWindowTab> hovered, FeaturesWindowTab left)
{
    // When the pointer goes from Features to Guide and Guide's enter comes first, hovered is
    // already Guide; the late leave of Features does not equal it and changes nothing.
    return hovered == left ? std::nullopt : hovered;
}

QList<Feature> matching(const QList<Feature>& catalogue, const QString& search)
{
    QList<Feature> kept;
    for (const Feature& feature : catalogue)
        if (feature.matches(search))
            kept << feature;
    return kept;
}

QString noMatch(const QString& search)
{
    // A single arg() call fills only the marker in this text, so a search that itself contains %1
    // is quoted unchanged.
    return QStringLiteral("Nothing matches \u201C%1\u201D.").arg(search);
}

std::optional<FeaturesWindowTab> neighbour(FeaturesWindowTab tab, int step)
{
    const QList<FeaturesWindowTab>& tabs = FeaturesWindowTabs::allCases();
    const qsizetype next = tabs.indexOf(tab) + step;
    // Left on the first tab gives -1 and Right on the last gives the list's size; both return
    // none, so the arrows stop at the ends and do not wrap round.
    if (next < 0 || next >= tabs.size())
        return std::nullopt;
    return tabs[next];
}

}

namespace {

double windowTextScale(const DefaultsStore& store)
{
    return TextScale::factor(store);
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

constexpr const char* tabExemption = "each tab is its own word beside its own glyph";
constexpr const char* searchExemption = "the placeholder already says what the field is for";

// The three buttons on "well", 3 in and 2 apart: one Tab stop, the arrows choose the neighbour.
// The window opens with the keyboard here, but the ring shows only once the keyboard is used:
// it came by Tab, or an arrow moved the tab.
class TabBar : public QWidget {
public:
    explicit TabBar(FeaturesWindow& window) : QWidget(&window), m_window(window)
    {
        setObjectName(QStringLiteral("features.tabBar"));
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Tabs"));
    }

    bool showsRing() const { return hasFocus() && m_byKeyboard; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        // Other keys go to the base class, which leaves them unaccepted, so a parent widget can
        // still act on them.
        if (!step) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Set before the neighbour is looked up, so an arrow at either end shows the ring even
        // though the tab stays the same.
        m_byKeyboard = true;
        update();
        if (const std::optional<FeaturesWindowTab> next = FeaturesWindowPlan::neighbour(m_window.tab(), step))
            m_window.setTab(*next);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        const Qt::FocusReason reason = event->reason();
        // Focus that returns with the window leaves the flag as it was. Any other reason decides
        // it anew: Tab, Shift+Tab or a shortcut shows the ring, a mouse click hides it.
        if (reason != Qt::ActiveWindowFocusReason)
            m_byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        // A window that goes to the back and comes again keeps what the keyboard had shown.
        if (event->reason() != Qt::ActiveWindowFocusReason)
            m_byKeyboard = false;
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        const ThemedColor colours = DesignEnvironment::values(this).colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(rounded(rect(), 12), colours("well"));
        // The ring sits 1 in from the edge with radius 12 - 1 = 11, so its corners run parallel to
        // the bar's.
        if (showsRing())
            ControlPaint::focusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 11, colours.accent());
    }

private:
    FeaturesWindow& m_window;
    bool m_byKeyboard = false;
};

// The search field's rectangle: "fieldSurface" with a 1-wide "border" inside its edge.
class FieldBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemedColor colours = DesignEnvironment::values(this).colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(rounded(rect(), 8), colours("fieldSurface"));
        painter.setPen(QPen(colours("border"), 1));
        // A pen 1 wide straddles its path, so a path 0.5 in covers exactly the outermost unit. The
        // radius shrinks by the same 0.5, from 8 to 7.5.
        painter.drawPath(rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5));
    }
};

}

FeaturesTabButton::FeaturesTabButton(FeaturesWindowTab tab, FeaturesWindow& window, DefaultsStore& store, QWidget* parent)
    : QAbstractButton(parent)
    , m_tab(tab)
    , m_window(window)
    , m_store(store)
{
    setObjectName(QStringLiteral("features.tab.") + FeaturesWindowTabs::rawValue(tab));
    setText(FeaturesWindowTabs::title(tab));
    setAccessibleName(FeaturesWindowTabs::title(tab));
    // The button keeps no checked state of its own; it asks the window for the shown tab each time
    // it paints.
    setCheckable(false);
    // The bar is the one Tab stop.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(tabExemption)), store);
    connect(this, &QAbstractButton::clicked, this, [this] { m_window.setTab(m_tab); });
    relayout();
}

// Must run again when the text scale changes: paintEvent() reads the scale afresh for its fonts
// but takes the positions from m_plan, and the two have to match. The count is that of the whole
// catalogue, not of what the search kept.
void FeaturesTabButton::relayout()
{
    m_plan = FeaturesWindowPlan::tabButton(m_tab, int(Feature::all().size()), windowTextScale(m_store));
    setFixedSize(m_plan.size.toSize());
    update();
}

QSize FeaturesTabButton::sizeHint() const
{
    return m_plan.size.toSize();
}

// The hover is kept in the window and not in the button, so that entering one button can take over
// from another whose leave has not arrived.
void FeaturesTabButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_window.pointerEntered(m_tab);
}

void FeaturesTabButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_window.pointerLeft(m_tab);
}

void FeaturesTabButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const double scale = windowTextScale(m_store);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (const std::optional<QString> fill = FeaturesWindowPlan::fill(m_tab, m_window.tab(), m_window.hoveredTab()))
        painter.fillPath(rounded(rect(), FeaturesWindowPlan::TabButton::radius), colours(*fill));
    const QString ink = FeaturesWindowPlan::ink(m_tab, m_window.tab());
    FeaturePieces::paint(painter, colours,
                         FeaturePieces::Glyph{FeaturesWindowTabs::symbol(m_tab), m_plan.symbol, Tokens::FontWeight::regular, ink});
    painter.setPen(colours(ink));
    UIFont(13 * scale, Tokens::FontWeight::semibold).draw(painter, m_plan.titleBaseline, FeaturesWindowTabs::title(m_tab));
    if (m_plan.pill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.brand());
        const double radius = m_plan.pill->height() / 2;
        painter.drawRoundedRect(*m_plan.pill, radius, radius);
        painter.setPen(colours.onBrand());
        UIFont(11 * scale, Tokens::FontWeight::semibold, true).draw(painter, m_plan.pillBaseline, m_plan.count);
    }
}

// Builds the widgets from the outside in and fills them last, because filter() and showTab() use
// the field, the pages and the stack. m_madeOn keeps the tab the window started on, since m_tab
// moves on and the guide page may be made much later.
FeaturesWindow::FeaturesWindow(DefaultsStore& store, Tab tab, std::optional<QString> section, int width, int minHeight,
                               GuidePageMaker guidePage, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_tab(tab)
    , m_section(std::move(section))
    , m_madeOn(tab)
    , m_makeGuide(std::move(guidePage))
{
    setObjectName(QStringLiteral("features.window"));
    setMinimumHeight(minHeight);
    const double scale = windowTextScale(store);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("features.column"));
    m_column->setFixedWidth(width);
    m_column->setMinimumHeight(minHeight);
    // Equal stretches on both sides share the spare width, which keeps the fixed-width column
    // centred in a wider window.
    outer->addStretch(1);
    outer->addWidget(m_column);
    outer->addStretch(1);

    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The bar at the leading edge: 20 above and at the sides, 12 below.
    m_bar = new TabBar(*this);
    auto* buttons = new QHBoxLayout(m_bar);
    buttons->setContentsMargins(3, 3, 3, 3);
    buttons->setSpacing(2);
    for (Tab each : FeaturesWindowTabs::allCases()) {
        auto* button = new FeaturesTabButton(each, *this, store, m_bar);
        // Kept in allCases() order, which tabButton() relies on when it finds a button by its
        // tab's index.
        m_buttons << button;
        buttons->addWidget(button);
    }
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(20, 20, 20, 12);
    barRow->addWidget(m_bar);
    barRow->addStretch(1);
    // Adding the row to a layout on m_column also makes m_column the bar's parent, in place of the
    // window it was created with.
    column->addLayout(barRow);

    // The search field: 30 high, 20 in from the sides, 4 above the page.
    m_searchBox = new QWidget(m_column);
    auto* searchRow = new QHBoxLayout(m_searchBox);
    // These margins belong to the box itself, so hiding m_searchBox on the other tabs also removes
    // the 4 below the field.
    searchRow->setContentsMargins(20, 0, 20, 4);
    auto* box = new FieldBox(m_searchBox);
    box->setFixedHeight(int(fieldHeight));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(8, 0, 8, 0);
    m_field = new QLineEdit(box);
    m_field->setObjectName(QStringLiteral("features.search"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("Search features\u2026"));
    m_field->setAccessibleName(QStringLiteral("Search features"));
    m_field->setFont(UIFont(13 * scale).widgetFont());
    {
        const ThemedColor colours = DesignEnvironment::values(this).colors();
        QPalette palette = m_field->palette();
        // The line edit paints no ground of its own, so the fill and border of the FieldBox behind
        // it show.
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, colours("text1"));
        palette.setColor(QPalette::PlaceholderText, colours("text3"));
        m_field->setPalette(palette);
        m_field->setAutoFillBackground(false);
    }
    Tip::attach(m_field, TipContent::exempt(QString::fromLatin1(searchExemption)), store);
    boxRow->addWidget(m_field);
    searchRow->addWidget(box);
    column->addWidget(m_searchBox);
    // This covers setSearch() too, since setText() emits textChanged when the text differs.
    // Setting the same text again does not filter anew.
    connect(m_field, &QLineEdit::textChanged, this, [this] { filter(); });

    // The page: What's New or Features in a scroll area, padded 8 above, 20 at the sides, 24 below;
    // the guide's page scrolls itself.
    m_stack = new QStackedWidget(m_column);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("features.scroll"));
    // A Tab stop (its keys scroll the page), ringed when Tab brings them.
    FocusRingOverlay::attach(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width: in a column of 720 the side margins of 20 leave the
    // tabs 680.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    OverlayScrollBar::overScrollArea(m_scroll, QStringLiteral("panel"));
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(20, 8, 20, 24);
    pageColumn->setSpacing(0);
    m_whatsNew = new WhatsNewTab(store, WhatsNew::currentVersion(), Feature::all(), page);
    m_features = new FeaturesTab(store, page);
    // The message in a box that holds its 40 above and below: a wrapping label's own margins are
    // left out of the height it asks for, and its words stood against the field.
    m_noMatchBox = new QWidget(page);
    auto* noMatchColumn = new QVBoxLayout(m_noMatchBox);
    noMatchColumn->setContentsMargins(0, 40, 0, 40);
    m_noMatch = new QLabel(m_noMatchBox);
    noMatchColumn->addWidget(m_noMatch);
    m_noMatch->setObjectName(QStringLiteral("features.noMatch"));
    // The label quotes what the user typed; as plain text, angle brackets in a search are shown
    // and not read as formatting.
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setAlignment(Qt::AlignHCenter);
    m_noMatch->setWordWrap(true);
    m_noMatch->setFont(UIFont(15 * scale).widgetFont());
    {
        QPalette palette = m_noMatch->palette();
        palette.setColor(QPalette::WindowText, DesignEnvironment::values(this).colors()("text2"));
        m_noMatch->setPalette(palette);
    }
    pageColumn->addWidget(m_whatsNew);
    pageColumn->addWidget(m_features);
    pageColumn->addWidget(m_noMatchBox);
    // Hidden widgets take no room in the layout, so only the shown one counts. The stretch holds
    // it at the top when it is shorter than the page.
    pageColumn->addStretch(1);
    m_scroll->setWidget(page);
    // The scroll area fills what it holds; the window's "panel" shows through instead.
    page->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    // The page's padding stays clear: a thin bar laid over its trailing edge, as the guide's.
    OverlayScrollBar::overScrollArea(m_scroll, QStringLiteral("panel"));
    m_stack->addWidget(m_scroll);
    column->addWidget(m_stack, 1);
    connect(m_whatsNew, &WhatsNewTab::seeAllFeatures, this, [this] { setTab(Tab::features); });

    // The field has not changed yet, so textChanged has not fired. This first call gives the
    // Features tab its features, as each later keystroke does.
    filter();
    showTab();
}

// Choosing the shown tab again does nothing, so tabChanged() always means a real change. The page
// is switched before the signal goes out, so a listener already finds the new page in place, and
// after a switch to Guide finds guidePage() set.
void FeaturesWindow::setTab(Tab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    showTab();
    emit tabChanged();
}

QString FeaturesWindow::search() const
{
    return m_field->text();
}

void FeaturesWindow::setSearch(const QString& search)
{
    m_field->setText(search);
}

QSet<QString> FeaturesWindow::open() const
{
    return m_features->open();
}

void FeaturesWindow::pointerEntered(Tab tab)
{
    m_hovered = tab;
    // Every button repaints, because the one that loses the hover fill may not have had its leave
    // event yet.
    for (FeaturesTabButton* button : std::as_const(m_buttons))
        button->update();
}

void FeaturesWindow::pointerLeft(Tab tab)
{
    m_hovered = FeaturesWindowPlan::afterLeave(m_hovered, tab);
    for (FeaturesTabButton* button : std::as_const(m_buttons))
        button->update();
}

FeaturesTabButton* FeaturesWindow::tabButton(Tab tab) const
{
    return m_buttons.value(FeaturesWindowTabs::allCases().indexOf(tab));
}

void FeaturesWindow::filter()
{
    const QList<Feature> kept = FeaturesWindowPlan::matching(Feature::all(), search());
    // Handed over before showTab(), which looks at the tab's planned rows to choose between the
    // list and the message.
    m_features->setFeatures(kept);
    m_noMatch->setText(FeaturesWindowPlan::noMatch(search()));
    showTab();
}

void FeaturesWindow::showTab()
{
    const bool features = m_tab == Tab::features;
    const bool nothing = m_features->plan().rows.isEmpty();
    m_searchBox->setVisible(features);
    m_whatsNew->setVisible(m_tab == Tab::whatsNew);
    m_features->setVisible(features && !nothing);
    m_noMatchBox->setVisible(features && nothing);
    if (m_tab == Tab::guide) {
        // Made on the first visit and then kept, so later visits show the same widget and do not
        // call the maker again.
        if (!m_guide) {
            // The jump to a section happens once, for a window made on the Guide tab.
            const QString anchor = m_madeOn == Tab::guide ? m_section.value_or(QString()) : QString();
            // A window made on Features with a section given passes an empty anchor here. A
            // missing maker, or one that returns null, leads to the placeholder, so m_guide is
            // never null past this block.
            m_guide = m_makeGuide ? m_makeGuide(anchor) : nullptr;
            if (!m_guide) {
                auto* placeholder = new QLabel(QStringLiteral("The guide is not part of this build yet."));
                placeholder->setObjectName(QStringLiteral("features.guidePlaceholder"));
                placeholder->setAlignment(Qt::AlignCenter);
                placeholder->setTextFormat(Qt::PlainText);
                m_guide = placeholder;
            }
            // The stack takes ownership of the page, so the maker must return a widget that
            // nothing else deletes.
            m_stack->addWidget(m_guide);
        }
        m_stack->setCurrentWidget(m_guide);
    } else {
        // What's New, Features and the no-match message share this one scroll area; the visibility
        // set above picks which of them appears in it.
        m_stack->setCurrentWidget(m_scroll);
    }
    // Fill and ink depend on the shown tab, so both the button just left and the one just chosen
    // have to repaint.
    for (FeaturesTabButton* button : std::as_const(m_buttons))
        button->update();
}

// Fills the whole window, including the space beside the column. The page and the scroll area
// leave their backgrounds unfilled so that this colour shows through.
void FeaturesWindow::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()("panel"));
}
