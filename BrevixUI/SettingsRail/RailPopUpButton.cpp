#include "BrevixUI/SettingsRail/RailPopUpButton.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QAccessible>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

RailPopUpButton::RailPopUpButton(const QString& name, DefaultsStore& store, QWidget* parent)
    : RailButtonBase([] {}, store, parent)
{
    setAccessibleName(name);
    setAction([this] { openMenu(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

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
    if (menu)
        menu->setParent(this, menu->windowFlags());
}

void RailPopUpButton::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    setText(title);
    QAccessibleValueChangeEvent event(this, title);
    QAccessible::updateAccessibility(&event);
    update();
}

UIFont RailPopUpButton::font() const
{
    return TextScale::appFont(textSize, Tokens::FontWeight::regular, false, store());
}

QRectF RailPopUpButton::textBox() const
{
    return QRectF(padding, 0, std::max(0.0, width() - 2 * padding - chevronWidth - 6), buttonHeight);
}

QString RailPopUpButton::shownTitle() const
{
    return font().elided(m_title, Qt::ElideRight, textBox().width());
}

void RailPopUpButton::openMenu()
{
    if (!m_menu || m_menu->isEmpty())
        return;
    QAction* checked = nullptr;
    for (QAction* action : m_menu->actions())
        if (action->isChecked())
            checked = action;
    m_menu->setMinimumWidth(width());
    m_menu->popup(mapToGlobal(QPoint(0, 0)), checked);
}

QSize RailPopUpButton::sizeHint() const
{
    return {int(std::ceil(font().advance(m_title) + 2 * padding + chevronWidth + 6)), int(buttonHeight)};
}

QSize RailPopUpButton::minimumSizeHint() const
{
    return {int(2 * padding + chevronWidth + 24), int(buttonHeight)};
}

void RailPopUpButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), buttonHeight);
    ControlPaint::fillRounded(painter, box, radius, colors(isHovering() ? QStringLiteral("rowLift") : QStringLiteral("fieldSurface")));
    ControlPaint::strokeInside(painter, box, radius, 1, colors(QStringLiteral("fieldBorder")));
    painter.setOpacity(isEnabled() ? 1 : 0.4);
    ControlPaint::textLine(painter, font(), textBox(), shownTitle(), colors(QStringLiteral("text1")), false);

    // Two small chevrons, up and down: the menu opens over the button.
    const double x = width() - padding - chevronWidth;
    const double mid = box.center().y();
    QPainterPath chevrons;
    chevrons.moveTo(x, mid - 2);
    chevrons.lineTo(x + chevronWidth / 2, mid - 5.5);
    chevrons.lineTo(x + chevronWidth, mid - 2);
    chevrons.moveTo(x, mid + 2);
    chevrons.lineTo(x + chevronWidth / 2, mid + 5.5);
    chevrons.lineTo(x + chevronWidth, mid + 2);
    painter.setPen(QPen(colors(QStringLiteral("text2")), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevrons);
    if (hasFocus())
        ControlPaint::focusRing(painter, box, radius, colors.accent());
}
