/*
 * Shows one output as a selectable row and passes what the user does on to the owner's callbacks.
 * State comes in through the constructor and setState(); apply() hands it to the include box and
 * the remove button, and place() positions them. Clicks, keys and menu items go out through run()
 * and leave the output and the selection as they are until the owner calls setState(). The
 * rectangles build on one another, from fillRect() to contentRect() to pillRect(), and painting
 * and placing share them, so the drawn words line up with the child widgets.
 */
#include "BrevixUI/RailControls/OutputRow.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString moveUpWord = QStringLiteral("Move up");
const QString moveDownWord = QStringLiteral("Move down");
const QString removeWord = QStringLiteral("Remove");

UIFont nameFont(const DefaultsStore& store)
{
    return TextScale::appFont(OutputRow::nameSize, Tokens::FontWeight::medium, false, store);
}

UIFont summaryFont(const DefaultsStore& store)
{
    return TextScale::appFont(OutputRow::summarySize, Tokens::FontWeight::regular, false, store);
}

}

OutputRow::OutputRow(const OutputSpec& output, bool isSelected, Actions actions, DefaultsStore& store, QWidget* parent)
    : QAbstractButton(parent), m_output(output), m_selected(isSelected), m_actions(std::move(actions)), m_store(store)
{
    DesignKit::requireMainThread("OutputRow");
    // Tab reaches the row but a click does not focus it. The two child buttons take no focus, so
    // the row is a single stop for the keyboard.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_box = new OutputIncludeBox(this);
    m_remove = new OutputRemoveButton(this);
    Tip::attach(m_box, TipContent::exempt(QString::fromLatin1(glyphExemption)), store);
    Tip::attach(m_remove, TipContent::exempt(QString::fromLatin1(glyphExemption)), store);
    // Each action runs as it stands when clicked: the owner may have handed over new ones since.
    connect(this, &QAbstractButton::clicked, this, [this] { run(m_actions.onSelect); });
    // A checkable button has already flipped when it emits clicked, so the flip is undone before
    // the owner is told. setChecked() emits no clicked, so this does not run again.
    connect(m_box, &QAbstractButton::clicked, this, [this] {
        // The box shows the owner's value, not its own: the owner's new value arrives by setState.
        m_box->setChecked(m_output.isOn);
        run(m_actions.onToggle);
    });
    connect(m_remove, &QAbstractButton::clicked, this, [this] { run(m_actions.onDelete); });
    // The words, and the box with them, follow a change of the text size at once.
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        place();
        update();
    });
    // Comes last because it uses both child buttons, which must exist by then.
    apply();
}

double OutputRow::boxSideAt(double percent)
{
    return TextScale::glyphSideAt(boxSide, percent);
}

double OutputRow::boxSideNow() const
{
    return boxSideAt(TextScale::percent(m_store));
}

// The circle grows by as much as its glyph does, so the margin around the glyph stays the same: a
// glyph 3 larger makes the circle 3 larger.
double OutputRow::removeSideAt(double percent)
{
    return removeSide + removeGlyphAt(percent) - removeGlyph;
}

double OutputRow::removeGlyphAt(double percent)
{
    return TextScale::glyphSideAt(removeGlyph, percent);
}

void OutputRow::setState(const OutputSpec& output, bool isSelected, Actions actions)
{
    DesignKit::requireMainThread("OutputRow");
    // Both strings count towards the width in sizeHint(), and they must be compared before
    // m_output is overwritten.
    const bool sizeMayChange = output.name != m_output.name || output.suffix != m_output.suffix;
    m_output = output;
    m_selected = isSelected;
    m_actions = std::move(actions);
    apply();
    if (sizeMayChange)
        updateGeometry();
}

// For the name "Web" and the suffix "-web" this gives "Web, ", the format label, then ", ending
// -web".
QString OutputRow::spokenLabel(const OutputSpec& output)
{
    return output.name + QStringLiteral(", ") + OutputRows::formatLabel(output) + QStringLiteral(", ending ")
        + output.suffix;
}

void OutputRow::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    apply();
}

// Brings the children into line with the row's fields. It can be repeated freely, and has to run
// after a change to the output, the actions or the hovering.
void OutputRow::apply()
{
    setAccessibleName(spokenLabel(m_output));
    m_box->setAccessibleName(QStringLiteral("Include ") + m_output.name);
    m_box->setChecked(m_output.isOn);
    // The box is a widget of its own and paints itself, so the opacity set on the row's painter
    // does not reach it.
    m_box->setDimmed(!m_output.isOn);
    m_remove->setAccessibleName(QStringLiteral("Remove ") + m_output.name);
    // Needs both the pointer over the row and a delete action, so a row that cannot be removed
    // does not offer the button.
    m_remove->setVisible(m_hovering && bool(m_actions.onDelete));
    place();
    update();
}

// An action the owner left out is skipped; calling an empty std::function would throw.
void OutputRow::run(const std::function<void()>& action)
{
    DesignKit::requireMainThread("OutputRow's actions");
    if (action)
        action();
}

double OutputRow::contentHeight() const
{
    // Each line is rounded up by itself, as paintEvent() lays them out: heights of 15.2 and 12.6
    // need 16 + 13 = 29, not 28.
    const double text = std::ceil(nameFont(m_store).height()) + std::ceil(summaryFont(m_store).height());
    return std::max(boxSideNow(), text);
}

// Leaves a strip of removeShiftUp free at the top. The remove button rises above the fill into it,
// and a child widget would be clipped if it went past the row's own edge.
QRectF OutputRow::fillRect() const
{
    return QRectF(0, removeShiftUp, width(), height() - removeShiftUp);
}

QRectF OutputRow::contentRect() const
{
    return fillRect().adjusted(fillOverhang, verticalPadding, -fillOverhang, -verticalPadding);
}

QRectF OutputRow::pillRect() const
{
    const UIFont font = summaryFont(m_store);
    const QRectF content = contentRect();
    const double width = std::ceil(font.advance(m_output.suffix)) + 2 * pillSidePadding;
    const double height = std::ceil(font.height()) + 2 * pillVerticalPadding;
    return QRectF(content.right() - width, content.center().y() - height / 2, width, height);
}

void OutputRow::place()
{
    const QRectF content = contentRect();
    const int side = int(boxSideNow());
    m_box->setSide(side);
    // Halving as a double keeps the half pixel of an odd side until the rounding: with the centre
    // at 20 and a side of 15, the top is 12.5 and becomes 13.
    m_box->setGeometry(QRect(int(content.left()), int(std::round(content.center().y() - side / 2.0)), side, side));
    const QRectF row = fillRect().adjusted(fillOverhang, 0, -fillOverhang, 0);
    const double percent = TextScale::percent(m_store);
    const int remove = int(removeSideAt(percent));
    m_remove->setSides(remove, removeGlyphAt(percent));
    // fillRect() starts removeShiftUp below the widget's top, so taking the same distance off
    // again puts the button at the top edge, inside the row.
    m_remove->setGeometry(
        QRect(int(row.right()) - remove + removeShiftRight, int(row.top()) - removeShiftUp, remove, remove));
    // On a narrow row the two children can overlap; the remove button then stays on top and gets
    // the click.
    m_remove->raise();
}

// Adds up the same parts that paintEvent() lays out from left to right: box, gap, the wider of the
// two lines, gap, pill. A change to one of the two methods needs the same change in the other.
QSize OutputRow::sizeHint() const
{
    const UIFont name = nameFont(m_store);
    const double text = std::max(name.advance(m_output.name), summaryFont(m_store).advance(OutputRows::formatLabel(m_output)));
    const double width = 2 * fillOverhang + boxSideNow() + spacing + text + spacing
        + summaryFont(m_store).advance(m_output.suffix) + 2 * pillSidePadding;
    return {int(std::ceil(width)), int(std::ceil(removeShiftUp + 2 * verticalPadding + contentHeight()))};
}

// The words may give way entirely, so the least width covers the box and the overhang alone; the
// height does not shrink.
QSize OutputRow::minimumSizeHint() const
{
    return {int(2 * fillOverhang + boxSideNow()), sizeHint().height()};
}

void OutputRow::resizeEvent(QResizeEvent*)
{
    place();
}

void OutputRow::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_selected)
        ControlPaint::fillRounded(painter, fillRect(), radius, colors(QStringLiteral("well")));
    if (hasFocus())
        ControlPaint::focusRing(painter, fillRect(), radius, colors.accent());

    // Only the content is dimmed; the include box dims itself the same way.
    painter.setOpacity(m_output.isOn ? 1.0 : offOpacity);
    const QRectF content = contentRect();
    const QRectF pill = pillRect();
    const UIFont name = nameFont(m_store);
    const UIFont summary = summaryFont(m_store);
    const double left = content.left() + boxSideNow() + spacing;
    // With the pill at 120, a spacing of 8 and the words starting at 30, they get 82. On a narrow
    // row the difference turns negative and is held at 0.
    const double textWidth = std::max(0.0, pill.left() - spacing - left);
    const double nameHeight = std::ceil(name.height());
    const double summaryHeight = std::ceil(summary.height());
    // The two lines are centred as one block: heights of 16 and 13 around a centre of 20 start at
    // 5.5.
    const double top = content.center().y() - (nameHeight + summaryHeight) / 2;
    ControlPaint::textLine(painter, name, QRectF(left, top, textWidth, nameHeight), m_output.name,
                           colors(QStringLiteral("text1")), false);
    const QString quiet = RailInkSurface::quietInkToken(RailInkSurface::of(this));
    ControlPaint::textLine(painter, summary, QRectF(left, top + nameHeight, textWidth, summaryHeight),
                           OutputRows::formatLabel(m_output), colors(quiet), false);
    ControlPaint::fillRounded(painter, pill, radius, colors(QStringLiteral("well")));
    ControlPaint::textLine(painter, summary, pill.adjusted(pillSidePadding, 0, -pillSidePadding, 0), m_output.suffix,
                           colors(QStringLiteral("text2")), false);
}

// Handles the menu keys and the selecting keys itself and leaves the rest to the button. A menu
// key is taken even when there is no menu to show.
void OutputRow::keyPressEvent(QKeyEvent* event)
{
    const bool menuKey = event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        if (QMenu* menu = makeMenu()) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(mapToGlobal(contentRect().bottomLeft().toPoint()));
        }
        event->accept();
        return;
    }
    // The base class does not see this press, so the button never goes down and releasing Space
    // does not click, which would select a second time.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        // Selects at once, on the press, and the key goes no further.
        run(m_actions.onSelect);
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Builds a new menu at each call, holding only the actions the owner gave, or returns null when
// there are none. The row is its parent, so both callers set WA_DeleteOnClose; otherwise closed
// menus would pile up until the row is destroyed.
QMenu* OutputRow::makeMenu()
{
    if (!m_actions.onMoveUp && !m_actions.onMoveDown && !m_actions.onDelete)
        return nullptr;
    auto* menu = new QMenu(this);
    // The action that runs is the one the row holds when the item is chosen.
    if (m_actions.onMoveUp)
        menu->addAction(moveUpWord, this, [this] { run(m_actions.onMoveUp); });
    if (m_actions.onMoveDown)
        menu->addAction(moveDownWord, this, [this] { run(m_actions.onMoveDown); });
    if (m_actions.onDelete) {
        // When Remove is the only item the separator comes first, and QMenu hides a leading
        // separator by default.
        menu->addSeparator();
        menu->addAction(removeWord, this, [this] { run(m_actions.onDelete); });
    }
    return menu;
}

void OutputRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A menu not asked for with the mouse opens at the lower left of the content, the same place
    // keyPressEvent() uses.
    menu->popup(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                             : mapToGlobal(contentRect().bottomLeft().toPoint()));
    event->accept();
}

void OutputRow::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void OutputRow::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void OutputRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

OutputIncludeBox::OutputIncludeBox(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

void OutputIncludeBox::setDimmed(bool dimmed)
{
    m_dimmed = dimmed;
    update();
}

void OutputIncludeBox::setSide(int side)
{
    // place() calls this at each resize and state change, so an unchanged side must not ask for a
    // new layout.
    if (side == m_side)
        return;
    m_side = side;
    updateGeometry();
    update();
}

QSize OutputIncludeBox::sizeHint() const
{
    return {m_side, m_side};
}

void OutputIncludeBox::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_dimmed ? OutputRow::offOpacity : 1.0);
    // The checked state picks both the ink and the symbol, so on and off differ in shape as well
    // as in colour.
    const QColor ink = isChecked() ? BrevixTokens::successGreen() : colors(QStringLiteral("text2"));
    SymbolImage::paint(painter, isChecked() ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
                       QRectF(0, 0, m_side, m_side), Tokens::FontWeight::regular, ink);
}

OutputRemoveButton::OutputRemoveButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // A child hidden explicitly stays hidden when its parent is shown, so the button waits until
    // apply() makes it visible.
    hide();
}

void OutputRemoveButton::setSides(int side, double glyph)
{
    // The side is cut to whole pixels but the glyph is not: when the circle goes from 16.2 to 16.8
    // the side stays 16 while the glyph has grown, so both are compared.
    if (side == m_side && glyph == m_glyph)
        return;
    m_side = side;
    m_glyph = glyph;
    updateGeometry();
    update();
}

QSize OutputRemoveButton::sizeHint() const
{
    return {m_side, m_side};
}

void OutputRemoveButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, m_side, m_side);
    // A radius of half the side turns the square into a circle: 8 for a side of 16.
    ControlPaint::fillRounded(painter, circle, m_side / 2.0, colors(QStringLiteral("danger")));
    const double side = m_glyph;
    // The heaviest stroke the design kit has stands in for bold.
    SymbolImage::paintCentred(painter, QStringLiteral("xmark"), circle.center(), side, Tokens::FontWeight::semibold,
                              Qt::white);
}
