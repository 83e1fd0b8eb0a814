#include "BrevixUI/WatchFoldersList/RowParts.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsParts/PrefsPlan.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double glyphSize = 15;
constexpr int buttonSide = 24;

}

ElidedLine::ElidedLine(double size, Tokens::FontWeight weight, bool monospacedDigits, QString colorToken,
                       Qt::TextElideMode elide, DefaultsStore& store, QWidget* parent)
    : ScaledTextWidget(QString(), Speech::asText, store, parent), m_size(size), m_weight(weight),
      m_monospacedDigits(monospacedDigits), m_colorToken(std::move(colorToken)), m_elide(elide)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

UIFont ElidedLine::font() const
{
    return TextScale::appFont(m_size, m_weight, m_monospacedDigits, store());
}

QString ElidedLine::shownText() const
{
    return font().elided(text(), m_elide, width());
}

QSize ElidedLine::sizeHint() const
{
    const UIFont f = font();
    return {int(std::ceil(f.advance(text()))), int(std::ceil(f.height()))};
}

QSize ElidedLine::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void ElidedLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintLine(painter, font(), rect(), shownText(), DesignEnvironment::values(this).colors()(m_colorToken));
}

SymbolButton::SymbolButton(QString symbol, QString colorToken, const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)), m_colorToken(std::move(colorToken))
{
    setAccessibleName(accessibleName);
    // One Tab stop; a click leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolButton::setTurn(double degrees)
{
    if (degrees == m_turn)
        return;
    m_turn = degrees;
    update();
}

QSize SymbolButton::sizeHint() const
{
    return {buttonSide, buttonSide};
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    const EnvironmentValues environment = DesignEnvironment::values(this);
    const ThemedColor colors = environment.colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor ink = colors(m_colorToken);
    if (isDown())
        ink.setAlphaF(ink.alphaF() * 0.6);
    const QImage glyph = SymbolImage::make(m_symbol, glyphSize, Tokens::FontWeight::regular, ink, devicePixelRatioF());
    painter.save();
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_turn);
    painter.drawImage(QRectF(-glyphSize / 2, -glyphSize / 2, glyphSize, glyphSize), glyph);
    painter.restore();
    if (hasFocus())
        ControlPaint::focusRing(painter, rect(), 6, colors.accent());
}

SettingLine::SettingLine(QWidget* label, QWidget* control, int spacing) : m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
    addWidget(label);
    addWidget(control);
}

SettingLine::~SettingLine()
{
    qDeleteAll(m_items);
}

void SettingLine::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int SettingLine::count() const
{
    return int(m_items.size());
}

QLayoutItem* SettingLine::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* SettingLine::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize SettingLine::labelSize() const
{
    // The label's own words: its item would say 0 wide, as the label may be cut to any width.
    QLayoutItem* label = m_items.value(0);
    return label && label->widget() ? label->widget()->sizeHint() : label ? label->sizeHint() : QSize();
}

LabelledControlPlan SettingLine::plan(int width) const
{
    const QSize label = labelSize();
    std::optional<QSizeF> control;
    if (m_items.size() > 1 && !m_items[1]->isEmpty())
        control = QSizeF(m_items[1]->sizeHint());
    return planLabelledControl(label.width(), label.height(), 0, control, width, m_spacing, belowGap);
}

bool SettingLine::controlBelow() const
{
    return plan(geometry().width()).controlBelow;
}

int SettingLine::heightForWidth(int width) const
{
    return int(std::ceil(plan(width).height));
}

QSize SettingLine::sizeHint() const
{
    const QSize control = m_items.size() > 1 ? m_items[1]->sizeHint() : QSize();
    const int width = labelSize().width() + m_spacing + control.width();
    return {width, heightForWidth(width)};
}

QSize SettingLine::minimumSize() const
{
    // As narrow as its control may be; the height as it is at its widest (a parent that heeds
    // the height for the width it gives asks heightForWidth for the rest).
    const int control = m_items.size() > 1 ? m_items[1]->minimumSize().width() : 0;
    return {control, heightForWidth(sizeHint().width())};
}

void SettingLine::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const LabelledControlPlan placed = plan(rect.width());
    const int labelHeight = labelSize().height();
    const int labelRoom = placed.controlBelow || placed.control.isEmpty()
                              ? rect.width()
                              : int(std::lround(placed.control.left())) - m_spacing;
    if (m_items.size() > 0)
        m_items[0]->setGeometry(
            QRect(rect.left(), rect.top() + int(std::lround(placed.labelTop)), std::max(0, labelRoom), labelHeight));
    if (m_items.size() > 1)
        m_items[1]->setGeometry(QRect(rect.left() + int(std::lround(placed.control.left())),
                                      rect.top() + int(std::lround(placed.control.top())),
                                      int(std::lround(placed.control.width())), int(std::lround(placed.control.height()))));
}
