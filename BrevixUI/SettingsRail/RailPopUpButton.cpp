/*
 * A button that shows a title, elided to fit, and opens a menu it owns. The title is set by the
 * owner and is not read from the menu. The geometry helpers work from a font and a size alone, and
 * sizeHint, shownTitle and paintFace share them, so measuring, eliding and drawing agree. A click
 * runs openMenu, which hands the menu to openMenuAt to be placed against the button and kept on
 * the screen.
 */
#include "BrevixUI/SettingsRail/RailPopUpButton.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "BrevixUI/Pointer/TipWindow.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/PaintedTextLog.h"

#include <QAccessible>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

RailPopUpButton::RailPopUpButton(const QString& name, DefaultsStore& store, QWidget* parent)
    : RailButtonBase([] {}, store, parent)
{
    setAccessibleName(name);
    setAction([this] { openMenu(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Takes ownership of the menu and disposes of the one before. Setting the same menu again must
// return early, or the menu would be deleted just before being kept; null leaves the button with
// no menu, and clicks then do nothing.
void RailPopUpButton::setMenu(QMenu* menu)
{
    if (m_menu == menu)
        return;
    if (m_menu) {
        // A menu that is open now goes when it closes; deleting it under its own event would crash.
        if (m_menu->isVisible()) {
            QMenu* old = m_menu;
            connect(old, &QMenu::aboutToHide, old, &QObject::deleteLater);
        } else
            delete m_menu.data();
    }
    m_menu = menu;
    // The window flags are passed along because reparenting without them would turn the popup into
    // an ordinary child inside the button.
    if (menu)
        menu->setParent(this, menu->windowFlags());
}

void RailPopUpButton::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    setText(title);
    // Assistive tools learn of the new title as a changed value; the accessible name set in the
    // constructor stays the control's own.
    QAccessibleValueChangeEvent event(this, title);
    QAccessible::updateAccessibility(&event);
    update();
}

UIFont RailPopUpButton::font() const
{
    return TextScale::appFont(textSize, Tokens::FontWeight::regular, false, store());
}

double RailPopUpButton::heightFor(const UIFont& font)
{
    // Grows only when the text needs it: a font 30.2 high asks for 37, which counts once it
    // exceeds buttonHeight.
    return std::max(buttonHeight, std::ceil(font.height() + 6));
}

double RailPopUpButton::chevronWidthFor(const UIFont& font)
{
    // Text at twice textSize doubles the chevrons; smaller text does not shrink them below
    // chevronWidth.
    return chevronWidth * std::max(1.0, font.pixelSize() / textSize);
}

double RailPopUpButton::chevronGapFor(const UIFont& font)
{
    return chevronGap * chevronWidthFor(font) / chevronWidth;
}

QRectF RailPopUpButton::chevronBox(const UIFont& font, double width, double height)
{
    const double w = chevronWidthFor(font);
    const double tall = 11 * w / chevronWidth;
    return QRectF(width - padding - w, (height - tall) / 2, w, tall);
}

// What is left for the title after both paddings, the chevrons and their gap, never below zero.
// idealWidth adds up the same parts, so at that width the title fits whole.
QRectF RailPopUpButton::textBox(const UIFont& font, double width, double height)
{
    return QRectF(padding, 0, std::max(0.0, width - 2 * padding - chevronWidthFor(font) - chevronGapFor(font)), height);
}

double RailPopUpButton::idealWidth(const UIFont& font, double titleWidth)
{
    return std::ceil(titleWidth + 2 * padding + chevronWidthFor(font) + chevronGapFor(font));
}

QString RailPopUpButton::shownTitle() const
{
    return font().elided(m_title, Qt::ElideRight, textBox(font(), width()).width());
}

// Opens the menu with its checked row over the anchor, or just below the anchor when no row is
// checked. An empty menu is not opened. If several visible actions are checked, the last one
// counts.
void RailPopUpButton::openMenuAt(QMenu& menu, QWidget& anchor)
{
    if (menu.isEmpty())
        return;
    QAction* checked = nullptr;
    for (QAction* action : menu.actions())
        if (action->isChecked() && action->isVisible())
            checked = action;
    if (TipWindow* tip = TipWindow::ifMade())
        tip->hide();
    // Width and polish come before the size and row positions are read, since both can change
    // them.
    menu.setMinimumWidth(anchor.width());
    menu.ensurePolished();
    const QSize size = menu.sizeHint();
    QPoint at = anchor.mapToGlobal(QPoint(0, 0));
    // Lines up the middles of the row and the anchor. With the anchor at 500 and 28 high, and a
    // row at 60 and 24 high, the menu goes to 500 - (60 - 2) = 442, which puts the row at 502 to
    // 526.
    if (checked)
        at.ry() -= menu.actionGeometry(checked).top() - (anchor.height() - menu.actionGeometry(checked).height()) / 2;
    else
        at.ry() += anchor.height();
    // Across: within the anchor's window where it fits, else its screen; down: within the screen.
    const QRect across = WindowPlacement::popUpArea(anchor, size.width());
    // QRect's right is the last pixel inside, hence the 1. In an area from 0 to 299, a menu 200
    // wide may start at 100 at most. The inner max keeps the upper bound from falling under the
    // lower one, which clamp does not allow; a menu too wide then starts at the left edge. The
    // vertical clamp works the same way.
    if (across.isValid())
        at.setX(std::clamp(at.x(), across.left(), std::max(across.left(), across.right() + 1 - size.width())));
    if (const QScreen* screen = anchor.screen()) {
        const QRect room = screen->availableGeometry();
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    // Returns at once while the menu stays open, so the menu must outlive this call.
    menu.popup(at);
}

void RailPopUpButton::openMenu()
{
    if (m_menu)
        openMenuAt(*m_menu, *this);
}

QSize RailPopUpButton::sizeHint() const
{
    // Measured from the full title, not the elided one, so the button asks for the room to show it
    // all.
    return {int(idealWidth(font(), font().advance(m_title))), int(heightFor(font()))};
}

QSize RailPopUpButton::minimumSizeHint() const
{
    // Leaves 24 for the words beside the paddings and chevrons; a longer title is elided.
    return {int(std::ceil(2 * padding + chevronWidthFor(font()) + 24)), int(heightFor(font()))};
}

void RailPopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter, *this, {m_title, font(), isHovering(), hasFocus(), isEnabled()});
}

// Draws from the face it is given and the widget's width and colours, reading no state of a
// button.
void RailPopUpButton::paintFace(QPainter& painter, const QWidget& widget, const Face& face)
{
    const ThemedColor colors = DesignEnvironment::values(&widget).colors();
    painter.setRenderHint(QPainter::Antialiasing);
    // The height comes from the font, not the widget, so in a taller widget the face stays at the
    // top.
    const QRectF box(0, 0, widget.width(), heightFor(face.font));
    ControlPaint::fillRounded(painter, box, radius,
                              colors(face.hovering && face.enabled ? QStringLiteral("rowLift") : QStringLiteral("fieldSurface")));
    ControlPaint::strokeInside(painter, box, radius, 1, colors(QStringLiteral("fieldBorder")));
    // Set after the box is drawn: a disabled button keeps its fill and border at full strength,
    // and only the words and chevrons fade.
    painter.setOpacity(face.enabled ? 1 : 0.4);
    const QRectF words = textBox(face.font, widget.width(), box.height());
    ControlPaint::textLine(painter, face.font, words, face.font.elided(face.title, Qt::ElideRight, words.width()),
                           colors(QStringLiteral("text1")), false);

    // Two small chevrons, up and down, grown with the words: the menu opens over the button.
    const QRectF place = chevronBox(face.font, widget.width(), box.height());
    const double w = place.width();
    // All chevron measures are written for the unscaled width and multiplied by this. At 1 the
    // tips lie 5.5 above and below the middle, which fills the 11 of chevronBox, with 4 open
    // between the two.
    const double k = w / chevronWidth;
    const double x = place.left();
    const double mid = place.center().y();
    QPainterPath chevrons;
    chevrons.moveTo(x, mid - 2 * k);
    chevrons.lineTo(x + w / 2, mid - 5.5 * k);
    chevrons.lineTo(x + w, mid - 2 * k);
    chevrons.moveTo(x, mid + 2 * k);
    chevrons.lineTo(x + w / 2, mid + 5.5 * k);
    chevrons.lineTo(x + w, mid + 2 * k);
    const double pen = 1.4 * k;
    painter.setPen(QPen(colors(QStringLiteral("text2")), pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevrons);
    // The logged rectangle is wider than the path by half a pen on each side, because the stroke
    // reaches that far: 12.4 high at scale 1.
    PaintedTextLog::addGlyph(painter, QStringLiteral("chevrons"),
                             QRectF(x - pen / 2, mid - 5.5 * k - pen / 2, w + pen, 11 * k + pen));
    // Restores full strength so the focus ring is not faded with the words.
    painter.setOpacity(1);
    if (face.focused)
        ControlPaint::focusRing(painter, box, radius, colors.accent());
}
