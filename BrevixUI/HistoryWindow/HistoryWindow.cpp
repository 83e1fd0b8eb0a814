/*
 * Shows the saved history as a painted header over a scrolling list, and lets the user remove one
 * entry or ask to clear them all. The window owns the entries; refresh() turns them into a plan,
 * hands its rows to the list and shows or hides the controls. The list knows only row numbers: it
 * reports the current row and menu requests through callbacks, and the window looks up the entry's
 * id in the plan. Plan and list must therefore change together. Both widgets take their scale from
 * the same store, and their heights and painting use the same scaled measures.
 */
#include "BrevixUI/HistoryWindow/HistoryWindow.h"

#include "BrevixUI/RailControls/RailGhostButton.h"

#include "BrevixUI/Look/DialogLook.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/QueueList/ScrollIfInteractive.h"
#include "BrevixUI/ShortFileMenu/ShortFileMenu.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int edge = 24;        // the header's and the rows' side padding
constexpr int rowPadding = 12;  // above and below a row's texts
constexpr int columnGap = 12;   // the least room between a row's two columns

using Weight = Tokens::FontWeight;

UIFont scaledFont(double size, double scale, Weight weight = Weight::regular, bool digits = false, double tracking = 0)
{
    // Letter spacing grows with the size, so tracked text keeps its proportions at every scale.
    return UIFont(size * scale, weight, digits, tracking * scale);
}

// One line of text in a box of `lineHeight`, its baseline where the box centres the face.
void drawLine(QPainter& painter, const UIFont& font, double x, double top, double lineHeight, const QString& text)
{
    // In a box 18 high, a face 16 high with an ascent of 12 gets its baseline 13 below the top: 1
    // to centre it, then 12.
    const double baseline = top + (lineHeight - font.height()) / 2 + font.ascent();
    font.draw(painter, QPointF(x, baseline), text);
}

QColor ink(const QWidget* widget, const char* token)
{
    return DesignEnvironment::values(widget).colors()(QString::fromLatin1(token));
}

double scaleOf(const DefaultsStore& store)
{
    return TextScale::factor(store);
}

}

// ---- The window's content ----

HistoryWindow::HistoryWindow(QList<SessionHistory::Entry> entries, std::function<void()> onClear,
                             std::function<void(const QUuid&)> onRemove, DefaultsStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_entries(std::move(entries))
    , m_onClear(std::move(onClear))
    , m_onRemove(std::move(onRemove))
    , m_clear(new RailGhostButton(QStringLiteral("Clear"), {}, store, this))
    , m_list(new HistoryList(store))
    , m_scroller(new ScrollIfInteractive(std::nullopt, Qt::Vertical, m_list, this))
{
    setObjectName(QStringLiteral("historyWindow"));
    setFixedWidth(width);
    setMinimumHeight(minimumHeight);
    m_clear->setObjectName(QStringLiteral("historyClear"));
    Tip::attach(m_clear, TipContent::exempt(QStringLiteral("the control shows its word")), store);
    connect(m_clear, &QAbstractButton::clicked, this, [this] { askToClear(); });
    // The list hands over a row number and a global position; openMenu turns the number into an
    // id.
    m_list->onMenu = [this](int row, const QPoint& at) { openMenu(row, at); };
    // Moving through the rows by key scrolls the list so that the current one stays in view.
    m_list->onCurrent = [this](int row) { m_scroller->ensureVisible(m_list->rowRect(row)); };
    showMenu = [](QMenu& menu, const QPoint& at) { menu.exec(at); };
    // The texts follow the text scale; the inks follow the scheme at every paint.
    TextScale::follow(this, store, [this] {
        // The rows are unchanged, but setting them again makes the list fix its height anew from
        // the scaled row height.
        m_list->setRows(m_plan.rows);
        place();
        update();
    });
    connect(new EnvironmentWatcher(this), &EnvironmentWatcher::changed, this, [this] {
        update();
        m_list->update();
    });
    // Comes last because it uses the button, the list and the scroller, which must all exist by
    // then.
    refresh();
}

HistoryPlan::Plan HistoryWindow::plan() const
{
    return m_plan;
}

QString HistoryWindow::dateText(const QDateTime& finishedAt, const QDateTime& now)
{
    return HistoryPlan::dateText(finishedAt, now);
}

void HistoryWindow::refresh()
{
    // Relative dates are worked out here and kept in m_plan. Repaints reuse them, so "3 minutes
    // ago" moves on only at the next refresh.
    m_plan = HistoryPlan::plan(m_entries, QDateTime::currentDateTime());
    m_list->setRows(m_plan.rows);
    m_clear->setVisible(!m_plan.empty);
    m_scroller->setVisible(!m_plan.empty);
    place();
    update();
}

void HistoryWindow::remove(const QUuid& id)
{
    // removeIf returns how many entries went, so the window is rebuilt only if the id was present.
    // The owner's callback runs either way, and after the window has been brought up to date.
    const bool had = m_entries.removeIf([&id](const SessionHistory::Entry& entry) { return entry.id == id; }) > 0;
    if (had)
        refresh();
    if (m_onRemove)
        m_onRemove(id);
}

void HistoryWindow::askToClear()
{
    // m_question is set when the box opens and cleared when it finishes, so a second click in
    // between opens no second box.
    if (m_question)
        return;
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("historyClearQuestion"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setText(QStringLiteral("Clear the whole history?"));
    box->setInformativeText(QStringLiteral("Every row and the total go. Your images are not touched."));
    QPushButton* clear = box->addButton(QStringLiteral("Clear History"), QMessageBox::DestructiveRole);
    clear->setObjectName(QStringLiteral("historyClearConfirm"));
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Cancel is both the default and the escape button, so Return or Escape pressed straight away
    // leaves the history alone.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    DialogLook::alert(*box);
    // The answer comes through this signal because open() returns at once. The clearing is left to
    // the owner's callback; this handler does not touch m_entries.
    connect(box, &QMessageBox::finished, this, [this, box, clear] {
        const bool confirmed = box->clickedButton() == clear;
        m_question = nullptr;
        if (confirmed && m_onClear)
            m_onClear();
    });
    m_question = box;
    box->open();
}

QList<MenuRow> HistoryWindow::rowMenu(const QUuid& id)
{
    // The action holds its own copy of the id. A reference into the plan or the entries would not
    // outlast the removal it starts.
    return ShortFileMenu{std::nullopt, QStringLiteral("Remove from History"), [this, id] { remove(id); }}.rows();
}

void HistoryWindow::openMenu(int row, const QPoint& at)
{
    // Row numbers come from the list, so they are checked against the plan before being used as an
    // index.
    if (row < 0 || row >= m_plan.rows.size())
        return;
    // The menu is a local object: whatever showMenu is set to must be done with it on return. The
    // default, exec, waits until the menu closes.
    QMenu menu(this);
    MenuPlan::addTo(menu, rowMenu(m_plan.rows.at(row).id));
    showMenu(menu, at);
}

double HistoryWindow::scale() const
{
    return scaleOf(m_store);
}

int HistoryWindow::headerHeight() const
{
    // Padding, the heading ("TOTAL SAVED"), 4, the per cent, 4, the bytes line, padding.
    return int(std::lround(2 * edge + (14 + 4 + 34 + 4 + 18) * scale()));
}

void HistoryWindow::place()
{
    const QSize button = m_clear->sizeHint();
    m_clear->setGeometry(width - edge - button.width(), edge, button.width(), button.height());
    // The extra pixel leaves room for the rule that paintEvent draws at headerHeight(); without it
    // the list would cover the rule.
    const int top = headerHeight() + 1;
    // In a window shorter than its header the list gets height 0, not a negative one.
    m_scroller->setGeometry(0, top, width, std::max(0, height() - top));
}

QSize HistoryWindow::sizeHint() const
{
    return {width, minimumHeight};
}

void HistoryWindow::resizeEvent(QResizeEvent*)
{
    place();
}

void HistoryWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), ink(this, "canvas"));
    const double s = scale();
    // With nothing to list, the button and scroller are hidden and the header is skipped. At scale
    // 1 the pair is 32 + 8 + 20 = 60 tall, so in a height of 400 it starts at 170.
    if (m_plan.empty) {
        // The clock over its line, the pair centred in the window inside 32 of padding.
        const UIFont text = scaledFont(15, s);
        const double symbol = 32 * s;
        const double line = 20 * s;
        const double block = symbol + 8 + line;
        const double top = (height() - block) / 2;
        const QImage clock = SymbolImage::make(QStringLiteral("clock"), symbol, Weight::regular, ink(this, "text3"),
                                               devicePixelRatioF());
        painter.drawImage(QPointF((width - symbol) / 2, top), clock);
        const QString words = QStringLiteral("Nothing saved yet.");
        const QString shown = text.elided(words, Qt::ElideRight, width - 64);
        painter.setPen(ink(this, "text2"));
        drawLine(painter, text, (width - text.advance(shown)) / 2, top + symbol + 8, line, shown);
        return;
    }
    double y = edge;
    painter.setPen(ink(this, "text3"));
    drawLine(painter, scaledFont(11, s, Weight::semibold, false, 0.6), edge, y, 14 * s, m_plan.header.heading.toUpper());
    // These steps repeat the sums in headerHeight(); a line height or gap changed in one place
    // must change in the other, or the rule and the list no longer meet the texts.
    y += (14 + 4) * s;
    painter.setPen(ink(this, "text1"));
    drawLine(painter, scaledFont(28, s, Weight::semibold), edge, y, 34 * s, m_plan.header.saving);
    y += (34 + 4) * s;
    painter.setPen(ink(this, "text2"));
    const UIFont line = scaledFont(13, s);
    drawLine(painter, line, edge, y, 18 * s, line.elided(m_plan.header.line, Qt::ElideRight, width - 2 * edge));
    painter.fillRect(QRect(0, headerHeight(), width, 1), ink(this, "border"));
}

// ---- The list ----

HistoryList::HistoryList(DefaultsStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("historyList"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("History"));
    setFixedWidth(HistoryWindow::width);
}

double HistoryList::scale() const
{
    return scaleOf(m_store);
}

void HistoryList::setRows(QList<HistoryPlan::Row> rows)
{
    m_rows = std::move(rows);
    // An empty history has no row to show the keys on: no Tab stop then.
    setFocusPolicy(m_rows.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    // The list is always as tall as all its rows together; the scroller around it shows a part of
    // that.
    setFixedHeight(int(m_rows.size()) * rowHeight());
    // Removing the last of five rows while it is current moves the selection from 4 to 3. Emptying
    // the list gives -1, meaning no current row.
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    // Done even when the number stays the same, because another row may now stand at that place.
    if (m_current >= 0)
        setAccessibleDescription(m_rows.at(m_current).spoken());
    update();
}

void HistoryList::setCurrent(int row)
{
    // An empty list is handled apart, since clamping between 0 and -1 is undefined.
    if (m_rows.isEmpty())
        row = -1;
    else
        row = std::clamp(row, 0, int(m_rows.size()) - 1);
    // Choosing the current row again does nothing: no callback, no scrolling and no repaint.
    if (row == m_current)
        return;
    m_current = row;
    if (row >= 0) {
        setAccessibleDescription(m_rows.at(row).spoken());
        if (onCurrent)
            onCurrent(row);
    }
    update();
}

int HistoryList::rowHeight() const
{
    // Padding, the count (18), 2, the date line (14), padding; then the rule.
    return int(std::lround(2 * rowPadding + (18 + 2 + 14) * scale())) + 1;
}

QRect HistoryList::rowRect(int row) const
{
    // All rows are equally tall, which lets rowAt and the painting find a row by division. At 59
    // each, row 2 starts at y 118.
    return QRect(0, row * rowHeight(), width(), rowHeight());
}

int HistoryList::rowAt(const QPoint& point) const
{
    const int row = point.y() / std::max(1, rowHeight());
    // Integer division rounds toward zero, so a y of -5 would come out as row 0; the sign is
    // tested for that reason. Points below the last row also give -1.
    return point.y() >= 0 && row < m_rows.size() ? row : -1;
}

QSize HistoryList::sizeHint() const
{
    return {HistoryWindow::width, int(m_rows.size()) * rowHeight()};
}

void HistoryList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = scale();
    const UIFont files = scaledFont(13, s, Weight::medium);
    const UIFont when = scaledFont(11, s);
    const UIFont saving = scaledFont(13, s, Weight::semibold, true);
    const UIFont bytes = scaledFont(11, s, Weight::regular, true);
    const QColor text1 = ink(this, "text1");
    const QColor text3 = ink(this, "text3");
    const int height = rowHeight();
    // Only rows touching the exposed area are painted: with rows 59 tall, an area from y 100 to
    // 200 needs rows 1 to 3. The upper limit also covers an empty list, where last is -1 and the
    // loop never runs.
    const int first = std::max(0, event->rect().top() / height);
    const int last = std::min(int(m_rows.size()) - 1, event->rect().bottom() / height);
    for (int index = first; index <= last; ++index) {
        const HistoryPlan::Row& row = m_rows.at(index);
        const QRect box = rowRect(index);
        // The lifted background shows only with keyboard focus and stops one pixel short, leaving
        // the rule uncovered.
        if (index == m_current && hasFocus())
            painter.fillRect(box.adjusted(0, 0, 0, -1), ink(this, "rowLift"));
        const double top = box.top() + rowPadding;
        const double right = width() - edge;
        // The right column is as wide as the wider of its two texts. Both left texts are cut to
        // what remains, so they cannot run into it.
        const double column = std::max(saving.advance(row.saving), bytes.advance(row.bytes));
        painter.setPen(text1);
        drawLine(painter, saving, right - saving.advance(row.saving), top, 18 * s, row.saving);
        painter.setPen(text3);
        drawLine(painter, bytes, right - bytes.advance(row.bytes), top + 20 * s, 14 * s, row.bytes);
        const double room = right - column - columnGap - edge;
        painter.setPen(text1);
        drawLine(painter, files, edge, top, 18 * s, files.elided(row.files, Qt::ElideRight, room));
        painter.setPen(text3);
        // Cutting in the middle keeps the date at the start and the end of the destination
        // readable.
        drawLine(painter, when, edge, top + 20 * s, 14 * s, when.elided(row.when, Qt::ElideMiddle, room));
        painter.fillRect(QRect(0, box.bottom(), width(), 1), ink(this, "border"));
        // The ring is drawn after the row's texts and rule so that they do not paint over it, and
        // only when focus came by Tab.
        if (index == m_current && m_ringed && hasFocus())
            ControlPaint::focusRing(painter, QRectF(box.adjusted(0, 0, 0, -1)), 4,
                                    DesignEnvironment::values(this).colors().accent());
    }
}

void HistoryList::keyPressEvent(QKeyEvent* event)
{
    // Tested before the modifier check below, which would otherwise pass Shift+F10 on to the base
    // class.
    const bool menuKey = event->key() == Qt::Key_Menu
                         || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        openMenuOfCurrent();
        return;
    }
    // Keys with modifiers go to the base class. The keypad flag is let through, as keypad arrows
    // carry it, and on macOS the ordinary arrows do too.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        // With no current row, Up and Down both take the first. At either end setCurrent clamps
        // the number, so the selection stays put and does not wrap.
        setCurrent(m_current < 0 ? 0 : m_current - 1);
        return;
    case Qt::Key_Down:
        setCurrent(m_current < 0 ? 0 : m_current + 1);
        return;
    case Qt::Key_Home:
        setCurrent(0);
        return;
    case Qt::Key_End:
        setCurrent(int(m_rows.size()) - 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void HistoryList::openMenuOfCurrent()
{
    if (m_current < 0 || !onMenu)
        return;
    const QRect box = rowRect(m_current);
    // A menu opened by key has no pointer position to use, so it appears at the row's lower edge,
    // in line with its texts.
    onMenu(m_current, mapToGlobal(QPoint(edge, box.bottom())));
}

void HistoryList::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    // A press below the last row keeps the selection as it was.
    if (row >= 0)
        setCurrent(row);
    QWidget::mousePressEvent(event);
}

void HistoryList::contextMenuEvent(QContextMenuEvent* event)
{
    // For a keyboard request the menu belongs to the current row, not to whichever row the event's
    // position falls on.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        openMenuOfCurrent();
        return;
    }
    const int row = rowAt(event->pos());
    if (row < 0 || !onMenu)
        return;
    // The row is made current first, so the one selected while the menu is open is the one it acts
    // on.
    setCurrent(row);
    onMenu(row, event->globalPos());
}

void HistoryList::focusInEvent(QFocusEvent* event)
{
    // Tabbing in starts on the first row; the window opening with the keyboard here selects none
    // until a key moves (Down or Home takes the first row).
    const bool tabbed = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (tabbed && m_current < 0 && !m_rows.isEmpty())
        setCurrent(0);
    // Tab turns the ring on and a click turns it off. Focus returning from a menu or another
    // window leaves the earlier choice standing.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        m_ringed = tabbed;
    update();
    QWidget::focusInEvent(event);
}

void HistoryList::focusOutEvent(QFocusEvent* event)
{
    // A row's menu and another window leave the ring to show again when the keys come back.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        m_ringed = false;
    // The row's background and ring both depend on hasFocus(), so losing focus needs a repaint
    // even when m_ringed is unchanged.
    update();
    QWidget::focusOutEvent(event);
}
