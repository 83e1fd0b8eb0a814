/*
 * Lays out and paints the queue's totals line and column headings, with buttons laid over the
 * painted words to take clicks, Tab focus and accessible names. New values, actions, text scale or
 * width lead to refresh, which computes a plan and places the child widgets by it; painting
 * computes the plan again from the same members. The plan's boxes start at the top of the headings
 * row, so refresh and paintEvent both shift them down by totalsHeight.
 */
#include "BrevixUI/QueueList/QueueListHead.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QFocusEvent>
#include <QPainter>

#include <cmath>

namespace {

using Weight = Tokens::FontWeight;

constexpr double selectBoxSide = 16;

// The box gives the centre alone; the symbol's size comes from its own argument.
void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, double size, const QColor& colour)
{
    SymbolImage::paintCentred(painter, name, box.center(), size, Weight::semibold, colour);
}

}

QueueListHeadButton::QueueListHeadButton(QWidget* parent) : QAbstractButton(parent)
{
    // Tab can reach the button, but a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

// Refuses the focus when window activation gives it to a button that did not hold it at
// deactivation. A button that held it has the flag set by focusOutEvent, so it takes the focus
// back as usual.
void QueueListHeadButton::focusInEvent(QFocusEvent* event)
{
    const bool handedOut = event->reason() == Qt::ActiveWindowFocusReason && !m_focusedWhenDeactivated;
    // Cleared once read, so one deactivation accounts for one return of the focus.
    m_focusedWhenDeactivated = false;
    if (handedOut) {
        clearFocus();
        return;
    }
    QAbstractButton::focusInEvent(event);
}

void QueueListHeadButton::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus for any other reason, such as Tab, resets the flag.
    m_focusedWhenDeactivated = event->reason() == Qt::ActiveWindowFocusReason;
    QAbstractButton::focusOutEvent(event);
}

void QueueListHeadButton::paintEvent(QPaintEvent*)
{
    // The head draws the label; the button draws only its focus ring.
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ControlPaint::focusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 4,
                            DesignEnvironment::values(this).colors().accent());
}

QueueListHead::QueueListHead(DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_selectAll(new QueueListHeadButton(this)), m_nameProbe(new QWidget(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_selectAll->setObjectName(QStringLiteral("queue.head.selectAll"));
    Tip::attach(m_selectAll, TipContent::exempt(selectAllExemption()), store);
    // The callback is looked up at the time of the click, so setActions can replace it without a
    // new connection.
    connect(m_selectAll, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onToggleAll)
            m_actions.onToggleAll();
    });
    for (const auto& [key, word] : QueueListHeads::columns()) {
        auto* button = new QueueListHeadButton(this);
        button->setObjectName(QStringLiteral("queue.head.sort.") + word.toLower());
        button->setCursor(Qt::ArrowCursor);
        button->setAccessibleDescription(sortHint());
        Tip::attach(button, TipContent::exempt(headingExemption()), store);
        // The key is copied into the handler, which outlives this pass of the loop.
        connect(button, &QAbstractButton::clicked, this, [this, key = key] {
            if (m_actions.onSort)
                m_actions.onSort(key);
        });
        m_headings.append({key, button});
    }
    ContractProbe::tag(this, QStringLiteral("queue.head.headings"), QString());
    // Lets the mouse through to what lies beneath the probe.
    m_nameProbe->setAttribute(Qt::WA_TransparentForMouseEvents);
    ContractProbe::tag(m_nameProbe, QStringLiteral("queue.head.name"), QString());
    ControlEnvironment::follow(this, [this](const EnvironmentValues&) { refresh(); });
    TextScale::follow(this, store, [this] { refresh(); });
    refresh();
}

// Equal values stop here, so the list can pass them at each of its own refreshes without a new
// layout.
void QueueListHead::setValues(const QueueListHeadValues& values)
{
    if (values == m_values)
        return;
    m_values = values;
    refresh();
}

void QueueListHead::setActions(QueueListHeadActions actions)
{
    // Which callbacks are set is an input of the plan and decides whether the heading buttons
    // show, so a refresh has to follow.
    m_actions = std::move(actions);
    refresh();
}

// Gives null for a key that has no button. The refresh uses the result unchecked, so each heading
// in the plan needs a key from the columns the constructor went through.
QueueListHeadButton* QueueListHead::headingButton(SortKey key) const
{
    for (const auto& [k, button] : m_headings)
        if (k == key)
            return button;
    return nullptr;
}

UIFont QueueListHead::figureFont() const
{
    return TextScale::appFont(34, Weight::semibold, true, m_store);
}

UIFont QueueListHead::summaryFont() const
{
    return TextScale::appFont(15, Weight::regular, true, m_store);
}

UIFont QueueListHead::headingFont() const
{
    // Supplies just the scaled pixel size; the font is then built again with the heading tracking.
    // The plan measures words with the same font that paintEvent draws them in, so a change here
    // affects both.
    const UIFont scaled = TextScale::appFont(QueueListHeadPlan::headingFont, Weight::semibold, false, m_store);
    return UIFont(scaled.pixelSize(), Weight::semibold, false, QueueListHeadPlan::headingTracking);
}

double QueueListHead::totalsHeight() const
{
    // The figure's line (40 at 100 %) grows with the text.
    return std::ceil(40 * figureFont().pixelSize() / 34) + QueueListHeadPlan::belowTotals;
}

// Nothing is cached: each call reads the current values, width and text scale. The measuring
// function refers to the local font, so it is valid only during this call.
QueueListHeadPlan QueueListHead::plan() const
{
    const UIFont font = headingFont();
    return QueueListHeads::plan({m_values.snapshot, m_values.allSelected, bool(m_actions.onToggleAll),
                                 m_values.density, m_values.sortKey, m_values.sortReversed, bool(m_actions.onSort),
                                 double(width()), QueueColumns::statusWidth(m_store),
                                 QueueRows::columns(double(width()), m_values.density, TextScale::percent(m_store),
                                                    m_values.listFigures, QueueListHeads::sortedFigure(m_values.sortKey)),
                                 QueueColumns::arrowFrameWidth(TextScale::percent(m_store)), headingsHeight()},
                                [&font](const QString& word) { return font.advance(word); });
}

double QueueListHead::headingsHeight() const
{
    // 26 at 100 %: the row grows as the select-all box beside the words does.
    return QueueListHeadPlan::headingsHeight + TextScale::glyphSide(selectBoxSide, m_store) - selectBoxSide;
}

QSize QueueListHead::sizeHint() const
{
    return QSize(QueueColumns::proofWidth,
                 int(std::ceil(totalsHeight() + headingsHeight() + QueueListHeadPlan::belowHeadings)));
}

QSize QueueListHead::minimumSizeHint() const
{
    // Zero width lets a layout make the head narrower than its preferred width, while the height
    // stays the same.
    return QSize(0, sizeHint().height());
}

void QueueListHead::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The columns depend on the width, so the buttons must be placed again. The size hints do not
    // use the width, so the geometry update in refresh asks for no other size because of it.
    refresh();
}

void QueueListHead::refresh()
{
    const QueueListHeadPlan p = plan();
    const double top = totalsHeight();
    m_selectAll->setVisible(p.selectBox.has_value());
    if (p.selectBox) {
        // Rounds outwards to whole coordinates, so the button covers all of a fractional box.
        m_selectAll->setGeometry(QRectF(0, top, QueueColumns::tickBox, headingsHeight()).toAlignedRect());
        m_selectAll->setAccessibleName(p.selectBox->accessibleLabel);
    }
    // Stays false when the plan has no name heading, and the probe is then hidden instead of
    // keeping an old place.
    bool nameShown = false;
    for (const QueueListHeading& heading : p.headings) {
        if (heading.key == SortKey::name) {
            m_nameProbe->setGeometry(heading.label.translated(0, top).toAlignedRect());
            nameShown = true;
        }
        QueueListHeadButton* button = headingButton(heading.key);
        // Without a sort action the buttons go, but paintEvent still draws the words.
        button->setVisible(bool(m_actions.onSort));
        button->setGeometry(heading.label.translated(0, top).toAlignedRect());
        button->setAccessibleName(heading.accessibleLabel);
    }
    m_nameProbe->setVisible(nameShown);
    // A text scale change also arrives here and can alter the height, so the layout is told before
    // the repaint.
    updateGeometry();
    update();
}

void QueueListHead::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const QueueListHeadPlan p = plan();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The totals line, centred across the head.
    const UIFont figure = figureFont();
    const UIFont summary = summaryFont();
    // An empty summary takes no gap either, which leaves the figure centred by itself.
    const double gap = p.totals.summary.isEmpty() ? 0 : 12;
    const double figureWidth = figure.advance(p.totals.figure);
    const double summaryWidth = p.totals.summary.isEmpty() ? 0 : summary.advance(p.totals.summary);
    // In a width of 600, a figure of 60 and a summary of 228 with the gap of 12 start at (600 -
    // 300) / 2 = 150, and the summary at 222.
    double x = (width() - figureWidth - gap - summaryWidth) / 2;
    // Takes off the space below the totals, so the text is centred in its own line and not in the
    // whole block.
    const double middle = (totalsHeight() - QueueListHeadPlan::belowTotals) / 2;
    painter.setPen(colours(QStringLiteral("text1")));
    // Figure and summary are each centred on the same middle by their own metrics, so their
    // baselines can differ.
    figure.draw(painter, QPointF(x, middle + (figure.ascent() - figure.descent()) / 2), p.totals.figure);
    if (!p.totals.summary.isEmpty()) {
        painter.setPen(colours(QStringLiteral("text2")));
        summary.draw(painter, QPointF(x + figureWidth + gap, middle + (summary.ascent() - summary.descent()) / 2),
                     p.totals.summary);
    }

    // The headings row.
    const double top = totalsHeight();
    const double rowMiddle = top + headingsHeight() / 2;
    if (p.selectBox) {
        const QColor ink = p.selectBox->green ? BrevixTokens::controlOn() : colours(QStringLiteral("text2"));
        // The same box as the select-all button gets in refresh, before rounding, so the symbol
        // sits under its click area.
        drawSymbol(painter, p.selectBox->symbol, QRectF(0, top, QueueColumns::tickBox, headingsHeight()),
                   TextScale::glyphSide(selectBoxSide, m_store), ink);
    }
    const UIFont font = headingFont();
    const QColor rule = colours(QStringLiteral("borderStrong"));
    for (const QueueListHeading& heading : p.headings) {
        if (heading.divider)
            painter.fillRect(QRectF(heading.column.left(), rowMiddle - QueueListHeadPlan::dividerHeight / 2, 1,
                                    QueueListHeadPlan::dividerHeight),
                             rule);
        const QColor ink = colours(heading.inkToken);
        const QRectF wordBox = heading.wordBox.translated(0, top);
        painter.setPen(ink);
        // The word box sets the left edge; the height comes from the row's middle, which the
        // dividers share.
        font.draw(painter, QPointF(wordBox.left(), rowMiddle + (font.ascent() - font.descent()) / 2), heading.shownWord);
        if (heading.arrow) {
            QColor arrowInk = ink;
            // Multiplies the ink's own alpha instead of replacing it: 0.8 at an arrow opacity of
            // 0.5 gives 0.4.
            arrowInk.setAlphaF(float(arrowInk.alphaF() * heading.arrowOpacity));
            const double arrowSize = TextScale::appFont(QueueListHeadPlan::arrowFont, Weight::semibold, false, m_store).pixelSize();
            drawSymbol(painter, *heading.arrow, heading.arrowBox.translated(0, top), arrowSize, arrowInk);
        }
    }
    // The hairline under the headings, across the full width.
    painter.fillRect(QRectF(0, top + headingsHeight() + QueueListHeadPlan::belowHeadings - 1, width(), 1),
                     rule);
}
