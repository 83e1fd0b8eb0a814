#include "BrevixUI/Look/MenuMarks.h"

#include "BrevixUI/Look/AltMnemonics.h"

#include "BrevixUI/Look/MenuHeading.h"
#include "BrevixUI/Look/StockControls.h"

#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {

constexpr double buttonRadius = 8;
constexpr int buttonHeight = 30;
constexpr int buttonPadding = 12;

// A push button that destroys something: one of an alert's or a button box's destructive role.
bool destroys(const QWidget* widget)
{
    const auto* button = qobject_cast<const QPushButton*>(widget);
    const auto* box = button ? qobject_cast<const QDialogButtonBox*>(button->parentWidget()) : nullptr;
    return box && box->buttonRole(const_cast<QPushButton*>(button)) == QDialogButtonBox::DestructiveRole;
}

}

MenuMarks::MenuMarks() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void MenuMarks::drawButton(const QStyleOptionButton& button, QPainter& painter, const QWidget* widget) const
{
    const ThemedColor colors = widget ? DesignEnvironment::values(widget).colors()
                                      : ThemedColor(Theme::defaultTheme(), button.palette.color(QPalette::Window).lightness() < 128);
    const bool enabled = button.state & State_Enabled;
    const bool filled = button.features & QStyleOptionButton::DefaultButton;
    const QRectF box = QRectF(button.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(enabled ? ((button.state & State_Sunken) ? 0.7 : 1) : Tokens::opacityDisabled);
    // A destructive button speaks in the danger ink: its title and outline, or its fill.
    const bool danger = destroys(widget);
    QColor ink = danger ? colors(QStringLiteral("dangerInk")) : colors.accent();
    FocusRing::Side ringed; // the fill the ring lies on; none for an outlined button
    if (filled) {
        QColor fill = danger ? colors(QStringLiteral("danger")) : colors.accent();
        fill.setAlpha(255);
        ControlPaint::fillRounded(painter, box, buttonRadius, fill);
        ringed = {fill};
        ink = Color::hex(WCAG::bestOn(fill.name())).value_or(QColor(Qt::white));
    } else {
        if (button.state & State_MouseOver)
            ControlPaint::fillRounded(painter, box, buttonRadius, colors(QStringLiteral("controlRest")));
        ControlPaint::strokeInside(painter, box, buttonRadius, 1, danger ? ink : colors(QStringLiteral("fieldBorder")));
    }
    QFont font = button.fontMetrics.height() > 0 && widget ? widget->font() : QApplication::font();
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(ink);
    const QRect words = button.rect.adjusted(buttonPadding, 0, -buttonPadding, 0);
    const QString text = QFontMetrics(font).elidedText(button.text, Qt::ElideRight, words.width(), Qt::TextShowMnemonic);
    painter.drawText(words, Qt::AlignCenter | Qt::TextShowMnemonic, text);
    painter.setOpacity(1);
    if (button.state & State_HasFocus)
        ControlPaint::focusRing(painter, box, buttonRadius, colors.accent(), {ringed, {}});
    painter.restore();
}

QColor MenuMarks::menuFill(const QPalette& palette)
{
    return palette.base().color().lighter(108);
}

QColor MenuMarks::dividerInk(const QPalette& palette)
{
    return WCAG::quietestReaching(menuFill(palette), palette.color(QPalette::Active, QPalette::Text), dividerContrast);
}

bool MenuMarks::drawMenuPart(const QStyleOptionMenuItem& item, QPainter& painter, const QWidget* widget) const
{
    if (item.menuItemType == QStyleOptionMenuItem::Separator && item.text.isEmpty()) {
        // Fusion's line, 5 in from either side, in an ink that shows on the menu.
        const double margin = 5;
        const double y = item.rect.center().y() + 0.5;
        painter.save();
        painter.setPen(QPen(dividerInk(item.palette), 1));
        painter.drawLine(QPointF(item.rect.left() + margin, y), QPointF(item.rect.right() - margin, y));
        painter.restore();
        return true;
    }
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (!menu || !MenuHeading::is(menu->actionAt(item.rect.center())))
        return false;
    // A heading: laid out as an entry, its words semibold in the quiet ink, never embossed.
    QStyleOptionMenuItem flat = item;
    flat.state = (flat.state | State_Enabled) & ~(State_Selected | State_Sunken);
    const QColor quiet = item.palette.color(QPalette::Disabled, QPalette::Text);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        flat.palette.setColor(role, quiet);
    flat.font.setWeight(QFont::DemiBold);
    QProxyStyle::drawControl(CE_MenuItem, &flat, &painter, widget);
    return true;
}

void MenuMarks::install()
{
    if (!qobject_cast<MenuMarks*>(QApplication::style()))
        QApplication::setStyle(new MenuMarks);
    AltMnemonics::install();
}

int MenuMarks::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returned) const
{
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    // Disabled words are drawn flat in the quiet ink, never embossed (Fusion's etching shows as a
    // bright ghost under every dimmed entry of a dark menu).
    if (hint == SH_EtchDisabledText)
        return 0;
    // A menu taller than the screen (every installed font family) scrolls in one column.
    if (hint == SH_Menu_Scrollable)
        return 1;
    // A lone Alt press puts the keyboard on the menu bar, its arrows moving along the titles
    // (Fusion leaves the bar to the mouse and the titles' Alt letters).
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    // The menus' Alt letters are underlined only while the keys are on them (AltMnemonics).
    if (hint == SH_UnderlineShortcut && (qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget)))
        return AltMnemonics::shown(widget) ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}

QIcon MenuMarks::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    switch (icon) {
    case SP_MessageBoxWarning:
    case SP_MessageBoxQuestion:
    case SP_MessageBoxInformation:
    case SP_MessageBoxCritical:
    case SP_DialogOkButton:
    case SP_DialogCancelButton:
    case SP_DialogApplyButton:
    case SP_DialogYesButton:
    case SP_DialogNoButton:
    case SP_DialogSaveButton:
    case SP_DialogDiscardButton:
    case SP_DialogCloseButton:
    case SP_DialogResetButton:
    case SP_DialogOpenButton:
        return {};
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

QSize MenuMarks::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const
{
    if (type == CT_PushButton) {
        const QSize fusion = QProxyStyle::sizeFromContents(type, option, size, widget);
        // Room for the title in the semibold it is drawn in.
        int words = size.width();
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QFont font = widget ? widget->font() : QApplication::font();
            font.setWeight(QFont::DemiBold);
            QString text = button->text;
            text.remove(QLatin1Char('&'));
            words = std::max(words, QFontMetrics(font).horizontalAdvance(text) + 2);
        }
        return {std::max(fusion.width(), words + 2 * buttonPadding), std::max(buttonHeight, size.height() + 8)};
    }
    if (type == CT_MenuItem) {
        // Fusion draws the check column 0.79 of the entry's height wide but sizes the entry for
        // one of 21: at a larger text size the words would be cut in the middle to fit.
        QSize entry = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item && item->menuItemType != QStyleOptionMenuItem::Separator) {
            const int drawn = int(entry.height() * 0.79);
            const int sized = std::max(item->maxIconWidth, 21);
            entry.rwidth() += std::max(0, drawn - sized);
        }
        return entry;
    }
    if (type == CT_ItemViewItem)
        if (const auto* row = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
            QStyleOptionViewItem grown = *row;
            StockControls::growDecoration(grown, widget, *this);
            return QProxyStyle::sizeFromContents(type, &grown, size, widget);
        }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int MenuMarks::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    return StockControls::grownMetric(metric, base, widget).value_or(base);
}

void MenuMarks::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    // The face is drawn with the label; the frame around a default button is not the design's.
    if (element == PE_PanelButtonCommand || element == PE_FrameDefaultButton)
        if (qstyleoption_cast<const QStyleOptionButton*>(option))
            return;
    if (element == PE_IndicatorCheckBox)
        if (const auto* box = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            StockControls::paintCheckIndicator(*box, *painter);
            return;
        }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void MenuMarks::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    if (element == CE_PushButton) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            drawButton(*button, *painter, widget);
            return;
        }
    }
    if (element == CE_ItemViewItem)
        if (const auto* row = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
            QStyleOptionViewItem grown = *row;
            StockControls::growDecoration(grown, widget, *this);
            QProxyStyle::drawControl(element, &grown, painter, widget);
            return;
        }
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item && !qobject_cast<const QComboBox*>(widget) && drawMenuPart(*item, *painter, widget))
        return;
    // A toolkit combo box's list (the file panel's types) keeps no column for a tick, so its
    // chosen entry is shown by the list's own highlight alone, never by a tick over its words.
    if (element == CE_MenuItem && item && qobject_cast<const QComboBox*>(widget)) {
        QStyleOptionMenuItem plain = *item;
        plain.checkType = QStyleOptionMenuItem::NotCheckable;
        plain.checked = false;
        plain.state &= ~(State_On | State_Off);
        QProxyStyle::drawControl(element, &plain, painter, widget);
        return;
    }
    if (element != CE_MenuItem || !item || item->checkType == QStyleOptionMenuItem::NotCheckable || !item->icon.isNull()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The entry as Fusion draws one that cannot be checked (its title keeps its place), then the
    // mark alone in the check column when it is on.
    QStyleOptionMenuItem plain = *item;
    plain.checkType = QStyleOptionMenuItem::NotCheckable;
    plain.checked = false;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    if (!item->checked)
        return;

    // Fusion's check column: 4 in from the entry's leading edge, at least 21 wide.
    const QRectF row(item->rect);
    const double column = std::max({row.height() * 0.79, double(item->maxIconWidth), 21.0});
    const QRectF box(row.left() + 4, row.top(), column, row.height());
    const double side = std::min(box.width(), box.height()) * 0.5;
    const QRectF mark(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    QPainterPath tick;
    tick.moveTo(mark.left(), mark.top() + side * 0.55);
    tick.lineTo(mark.left() + side * 0.38, mark.bottom() - side * 0.08);
    tick.lineTo(mark.right(), mark.top() + side * 0.1);
    const bool lit = (item->state & State_Selected) && (item->state & State_Enabled);
    QColor ink = item->palette.color(lit ? QPalette::HighlightedText : QPalette::Text);
    if (!(item->state & State_Enabled))
        ink = item->palette.color(QPalette::Disabled, QPalette::Text);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, std::max(1.5, side / 7), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(tick);
    painter->restore();
}
