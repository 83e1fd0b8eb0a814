/*
 * Keeps the text box, the two buttons and the painted frame in step with the app model. Typing and
 * clearing write to the model's queue; its signals request a refresh, recompute builds a new
 * SearchFieldPlan, and apply carries a changed plan to the children, the palette and the paint.
 * The methods share m_plan, so layout, painting and focus requests answer to the last plan, not to
 * the live model. Theme and text size changes skip recompute and work on the held plan directly.
 */
#include "BrevixUI/TopBar/SearchField.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/Look/KeyboardHome.h"
#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/OneLineText.h"
#include "BrevixUI/TopBar/FilterPopover.h"
#include "BrevixUI/TopBar/SearchFieldButtons.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/ViewPattern/FieldEcho.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QAbstractAnimation>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

SearchField::SearchField(AppModel& model, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_model(model), m_store(store), m_refresh(new PlanRefresh(this, [this] { recompute(); })),
      m_editor(new QLineEdit(this)), m_clear(new SearchClearButton(store, this)),
      m_funnel(new SearchFunnelButton(store, this))
{
    DesignKit::requireMainThread("SearchField");
    setObjectName(QStringLiteral("toolbar.search"));
    setFixedSize(SearchFieldPlan::widgetSize(fieldSize()));
    setFocusProxy(m_editor);

    m_editor->setObjectName(QStringLiteral("toolbar.search.text"));
    m_editor->setFrame(false);
    m_editor->setPlaceholderText(QString::fromLatin1(SearchFieldPlan::placeholder));
    m_editor->setAccessibleName(QString::fromLatin1(SearchFieldPlan::placeholder));
    m_editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    AppFont::apply(m_editor, SearchFieldPlan::textSize, store);
    Tip::attach(m_editor, TipContent::exempt(QString::fromLatin1(SearchFieldPlan::fieldExemption)), store);
    m_editor->installEventFilter(this);
    // Qt emits textEdited for the user's own edits, not for setText or clear, so text this class
    // puts in the box is not written back to the model from here.
    connect(m_editor, &QLineEdit::textEdited, this, &SearchField::textEdited);
    FieldEcho::refreshOnFocusOut(m_editor, m_refresh);

    m_clear->hide();
    connect(m_clear, &QAbstractButton::clicked, this, &SearchField::clearSearch);
    connect(m_funnel, &QAbstractButton::clicked, this, &SearchField::toggleFilter);

    // Colors come from the environment, not from the plan, so a theme change has to apply the held
    // plan again; recompute would find an equal plan and skip it.
    ControlEnvironment::follow(this, [this](const EnvironmentValues&) { apply(m_plan); });
    // SearchFieldPlan::of reads only the model, so new sizes are written into the held plan here.
    // The children are placed last, because their rectangles are computed from those sizes.
    TextScale::follow(this, store, [this] {
        m_plan.fieldSize = fieldSize();
        m_plan.buttonSize = SearchFieldPlan::buttonSideFor(symbolSide());
        setFixedSize(SearchFieldPlan::widgetSize(m_plan.fieldSize));
        placeChildren();
        update();
    });

    for (const auto signal : {&AppModelQueue::searchTextChanged, &AppModelQueue::searchFilterChanged})
        connect(&model.queue(), signal, m_refresh, &PlanRefresh::request);
    new SnapshotPace(model, this, [this] { m_refresh->request(); }); // a running batch's a few times a second
    connect(&model.queue(), &AppModelQueue::searchFocusRequestsChanged, this, &SearchField::focusRequested);

    // The first plan: shown as it is, with no reaction to what came before the field existed.
    m_plan = SearchFieldPlan::of(model);
    m_plan.fieldSize = fieldSize();
    m_plan.buttonSize = SearchFieldPlan::buttonSideFor(symbolSide());
    m_hasPlan = true;
    // Set directly, not eased: a field built while a search is on starts at 1, with its ring fully
    // drawn. It has to come before apply, which passes the amount on to the clear button.
    m_searchAmount = m_plan.searching ? 1 : 0;
    m_editor->setText(model.queue().searchText());
    apply(m_plan);
}

QSize SearchField::sizeHint() const
{
    return SearchFieldPlan::widgetSize(fieldSize());
}

QSizeF SearchField::fieldSize() const
{
    const UIFont text = TextScale::appFont(SearchFieldPlan::textSize, Tokens::FontWeight::regular, false, m_store);
    return SearchFieldPlan::fieldSizeFor(text.height(), m_placeholderWidth.in(text), symbolSide(),
                                         SearchFieldPlan::buttonSideFor(symbolSide()));
}

double SearchField::symbolSide() const
{
    return TextScale::appFont(SearchFieldPlan::symbolSize, Tokens::FontWeight::medium, false, m_store).pixelSize();
}

void SearchField::recompute()
{
    SearchFieldPlan next = SearchFieldPlan::of(m_model);
    next.fieldSize = fieldSize();
    next.buttonSize = SearchFieldPlan::buttonSideFor(symbolSide());
    // These three flags compare against the old plan, so they must be taken before m_plan is
    // overwritten. "emptied" is true only on the step from pictures to none; the extra refresh
    // asked for below compares none with none and does not clear again.
    const bool emptied = m_hasPlan && m_plan.hasPictures && !next.hasPictures;
    const bool searchingChanged = next.searching != m_plan.searching;
    const bool same = m_hasPlan && next == m_plan;
    m_plan = next;
    if (emptied) {
        if (!m_model.queue().searchText().isEmpty()) {
            m_editor->clear();
            m_model.queue().setSearchText(QString()); // asks for one more plan, which finds the field settled
        }
        if (funnelShown())
            m_popover->close(); // nothing left to filter, and the field is about to be disabled
    }
    // The plan does not carry the text itself: going from "ab" to "abc" can leave it equal. The
    // box is therefore brought in line with the model outside the check on "same".
    FieldEcho::setText(m_editor, m_model.queue().searchText());
    if (searchingChanged) {
        // An easing still under way is stopped first, or two animations would write searchAmount
        // at once. The QPointer reads as null if the earlier animation has been deleted.
        if (m_easing)
            m_easing->stop();
        m_easing = Motion::animate(this, "searchAmount", m_plan.searching ? 1.0 : 0.0,
                                   MotionSpec{SearchFieldPlan::motionMs, QEasingCurve::OutCubic},
                                   DesignEnvironment::values(this));
    }
    // A running batch's snapshots mostly leave the field as it is: nothing to apply or paint.
    if (!same)
        apply(m_plan);
}

void SearchField::apply(const SearchFieldPlan& plan)
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    const ThemedColor colors = env.colors();
    // Qt disables child widgets along with their parent, so this covers the text box and both
    // buttons.
    setEnabled(plan.enabled());
    m_editor->setAccessibleDescription(plan.hint());

    QPalette palette = m_editor->palette();
    QColor text = colors(QStringLiteral("text1"));
    QColor placeholder = colors(QStringLiteral("text3"));
    // The text box paints itself, so the painter opacity set in paintEvent does not reach it. The
    // dimming goes into the ink instead: an alpha of 1 at opacity 0.5 becomes 0.5.
    text.setAlphaF(text.alphaF() * float(plan.opacity()));
    placeholder.setAlphaF(placeholder.alphaF() * float(plan.opacity()));
    // Setting all three groups keeps the style's own disabled or inactive colors from replacing
    // the dimmed ones. The transparent backgrounds let the surface drawn by paintEvent show
    // through.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::PlaceholderText, placeholder);
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
    }
    m_editor->setPalette(palette);
    m_editor->setAutoFillBackground(false);

    m_funnel->setInk(plan.funnelColor(colors));
    m_funnel->setAccessibleValue(plan.funnelValue());
    m_clear->setEnabled(plan.showsClear());
    // While it fades out the button is still visible, so it must leave the Tab order here and not
    // wait until it is hidden.
    m_clear->setFocusPolicy(plan.showsClear() ? Qt::TabFocus : Qt::NoFocus);
    placeChildren();
    update();
}

// Runs for each step of the easing, and from placeChildren with an unchanged amount. When a search
// begins the amount is still 0 but the plan shows the button, so it is made visible before the
// fade; once the plan drops it and the amount is back at 0, it is hidden.
void SearchField::setSearchAmount(double amount)
{
    m_searchAmount = amount;
    m_clear->setPresence(amount);
    // The clear button stays while it fades out, but takes clicks only while searching.
    m_clear->setVisible(m_plan.showsClear() || amount > 0);
    update();
}

void SearchField::placeChildren()
{
    const double side = symbolSide();
    m_editor->setGeometry(m_plan.textBox(side).toAlignedRect());
    // The buttons carry a fixed size, and setGeometry cannot go beyond it. The new fixed size must
    // therefore be set first, or a button would keep its old size after the text scale changes.
    m_clear->setFixedSize(m_plan.clear().size().toSize());
    m_funnel->setFixedSize(m_plan.funnel().size().toSize());
    m_clear->setGeometry(m_plan.clear().toRect());
    m_funnel->setGeometry(m_plan.funnel().toRect());
    // The amount stays the same, but the plan may have changed, and this call works out the clear
    // button's visibility from it again.
    setSearchAmount(m_searchAmount);
}

void SearchField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void SearchField::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dims everything this method draws, both rings included; the children paint themselves on top
    // afterwards.
    painter.setOpacity(m_plan.opacity());
    const QRectF field = m_plan.field();
    ControlPaint::fillRounded(painter, field, SearchFieldPlan::radius, colors(QStringLiteral("fieldSurface")));
    ControlPaint::strokeInside(painter, field, SearchFieldPlan::radius, 1,
                               SearchFieldPlan::borderColor(colors, m_searchAmount));
    if (m_searchAmount > 0)
        ControlPaint::strokeInside(painter, m_plan.ring(), SearchFieldPlan::ringRadius, SearchFieldPlan::ringWidth,
                                   SearchFieldPlan::ringColor(colors, m_searchAmount));
    // The keys are in the field (Tab, Ctrl+F or a click put them there): the design's ring
    // along its edge, as every control shows where the keyboard is.
    if (m_focused)
        ControlPaint::focusRing(painter, field, SearchFieldPlan::radius, colors.accent());
    const double side = symbolSide();
    SymbolImage::paint(painter, QStringLiteral("magnifyingglass"), m_plan.magnifier(side), Tokens::FontWeight::medium,
                       colors(QStringLiteral("text3")));
}

void SearchField::textEdited()
{
    // One line: a pasted line break or tab becomes a space, other control characters go.
    OneLineText::keep(m_editor, OneLineText::Breaks::space);
    m_model.queue().setSearchText(m_editor->text());
}

// Both steps are needed, because clearing the box from code emits no textEdited. The button's
// fade-out follows later, when the queue's signal leads to recompute.
void SearchField::clearSearch()
{
    m_editor->clear();
    m_model.queue().setSearchText(QString());
}

void SearchField::focusRequested()
{
    // Only a field that had pictures when it was last drawn takes the keyboard; a request made
    // over an empty batch is dropped, not kept for when pictures arrive.
    if (!m_hasPlan || !m_plan.hasPictures)
        return;
    // Keys go to the active window, so the window is activated before the text box is given focus
    // within it.
    if (QWidget* top = window())
        top->activateWindow();
    m_editor->setFocus(Qt::ShortcutFocusReason);
}

void SearchField::toggleFilter()
{
    if (funnelShown()) {
        m_popover->close();
        return;
    }
    // With WA_DeleteOnClose a closed popover is deleted a little later, so the pointer can still
    // be set here while nothing is showing. Asking for its deletion a second time does no harm in
    // Qt.
    if (m_popover)
        m_popover->deleteLater();
    m_popover = new FilterPopover(m_model, m_store, this);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->setOpener(m_funnel);
    // The funnel records how it was pressed before it emits clicked, so the answer is ready here.
    // After a mouse press the rows are not given the keyboard.
    const bool byKeyboard = m_funnel->pressedByKeyboard();
    m_popover->showUnder(m_funnel);
    if (byKeyboard)
        m_popover->focusChosenRow();
}

// Sees the text box's events before the box does. Returning true ends an event here; falling
// through lets the box handle it as usual.
bool SearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Escape and Return belong to the text box, not to a command bound to the same key.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress, handled below,
        // and not trigger a shortcut. The Enter key of the number pad arrives with KeypadModifier,
        // so that modifier is let through too.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true; // the views narrow as the text changes: nothing more to do
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Escape works in two stages: with "cat" in the box the first press empties it and
            // keeps the focus, and the second gives the keyboard back. The model's text decides,
            // not the box's. The key is consumed either way, so it does not travel on to a parent.
            if (!m_model.queue().searchText().isEmpty())
                clearSearch();
            else if (!KeyboardHome::returnFrom(this))
                m_editor->clearFocus(); // the batch view takes it where there is one
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A popup opening over the window does not take the keyboard from the text box for good.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            break;
        // Both the loss and the return of focus around a popup carry the popup reason and were
        // skipped above, so m_focused stays true throughout. The event still goes on to the text
        // box, which needs it for its cursor.
        const bool focused = event->type() == QEvent::FocusIn;
        if (focused != m_focused) {
            m_focused = focused;
            m_model.setSearchFocused(focused);
            update();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// A closed popover may exist until its deferred deletion runs, so the pointer alone does not mean
// it is open.
bool SearchField::funnelShown() const
{
    return m_popover && m_popover->isVisible();
}

FilterPopover* SearchField::popover() const
{
    return m_popover;
}
