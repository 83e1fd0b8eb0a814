/*
 * Draws and measures the rail's small text lines and buttons about own settings. Each painted
 * widget takes its size hint and its drawing from the same font(), so the space asked for fits
 * what is painted. Presses pass through onMainThread before they reach the owner's callback. The
 * words are given at construction, and only the count line has a setter to change them later.
 */
#include "BrevixUI/Rail/RailOwnLines.h"

#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr const char* ownLinesSource = "BrevixUI/OwnSettingsViews";
const QString saysWhatItDoes = QStringLiteral("the button says what it does");

// The thread check runs at each press, before the test for an empty action, so it also covers
// buttons that do nothing. Without that test, calling an empty std::function would throw.
std::function<void()> onMainThread(std::function<void()> action)
{
    return [action = std::move(action)] {
        MainThread::require(ownLinesSource);
        if (action)
            action();
    };
}

}

RailOwnCount::RailOwnCount(const QString& line, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_store(store)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // This margin is what contentsRect() leaves out when painting; sizeHint() has to add the same
    // spaceAbove or the text loses height.
    setContentsMargins(0, spaceAbove, 0, 0);
    setLine(line);
    // A different text size changes the hint as well as the drawing, so the layout is told too,
    // not just the painter.
    TextScale::follow(this, store, [this] {
        updateGeometry();
        update();
    });
}

// Sets the drawn text, the accessible name and the probe tag together so they can't drift apart.
// The width hint depends on the text, hence updateGeometry().
void RailOwnCount::setLine(const QString& line)
{
    m_line = line;
    setAccessibleName(line);
    ContractProbe::tag(this, QStringLiteral("rail.owncount"), line);
    updateGeometry();
    update();
}

UIFont RailOwnCount::font() const
{
    return TextScale::appFont(textSize, Tokens::FontWeight::regular, true, m_store);
}

QSize RailOwnCount::sizeHint() const
{
    // Rounded up so that fractions are not cut off: an advance of 141.2 and a height of 13.4 give
    // 142 by 6 + 14 = 20.
    const UIFont f = font();
    return {int(std::ceil(f.advance(m_line))), spaceAbove + int(std::ceil(f.height()))};
}

// Zero width lets a layout make the line narrower than its text, so a long line doesn't force the
// column wider. The height is not given up.
QSize RailOwnCount::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void RailOwnCount::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ControlPaint::textLine(painter, font(), contentsRect(), m_line, DesignEnvironment::values(this).colors().accent(), false);
}

RailUseBatchButton::RailUseBatchButton(const QString& batch, std::function<void()> onUseBatch, DefaultsStore& store,
                                       QWidget* parent)
    : RailButtonBase(onMainThread(std::move(onUseBatch)), store, parent)
{
    setText(QStringLiteral("Use batch"));
    // The visible text is the same whatever the value, so the spoken name carries it: "JPEG" gives
    // "Use the batch’s JPEG".
    setAccessibleName(QStringLiteral("Use the batch\u2019s ") + batch);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Tip::attach(this, TipContent::exempt(saysWhatItDoes), store);
}

UIFont RailUseBatchButton::font() const
{
    return TextScale::appFont(textSize, Tokens::FontWeight::semibold, false, store());
}

// Room for a square symbol as wide as the font's pixel size, the gap and the text: 11 + 4 + 55.3 =
// 70.3 gives 71. paintEvent() lays out by the same sum, so change both together.
QSize RailUseBatchButton::sizeHint() const
{
    const UIFont f = font();
    return {int(std::ceil(f.pixelSize() + spacing + f.advance(text()))), int(std::ceil(std::max(f.pixelSize(), f.height())))};
}

void RailUseBatchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const QColor ink = colours.accent();
    const UIFont f = font();
    const double side = f.pixelSize();
    const double middle = height() / 2.0;
    // Centred on the height: with a side of 11 in a height of 14, the symbol starts at 1.5.
    SymbolImage::paint(painter, QStringLiteral("arrow.uturn.backward"), QRectF(0, middle - side / 2, side, side),
                       Tokens::FontWeight::semibold, ink);
    ControlPaint::textLine(painter, f, QRectF(side + spacing, 0, width() - side - spacing, height()), text(), ink, false);
    if (hasFocus())
        ControlPaint::focusRing(painter, rect(), 4, ink);
}

RailOwnNote::RailOwnNote(const QString& batch, std::function<void()> onUseBatch, DefaultsStore& store, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, spaceAbove, 0, 0);
    row->setSpacing(spacing);
    m_text = new RailTextLine(QStringLiteral("Batch ") + batch, {textSize, Tokens::FontWeight::regular, true, 0},
                              RailTextLine::Ink::quiet, store, this);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The callback is passed on unwrapped, since the button adds the main-thread check itself. The
    // stretch before it pushes the button to the right edge.
    m_button = new RailUseBatchButton(batch, std::move(onUseBatch), store, this);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
}

RailUseBatchSettings::RailUseBatchSettings(std::function<void()> action, DefaultsStore& store, QWidget* parent)
    : RailButtonBase(onMainThread(std::move(action)), store, parent)
{
    setText(QStringLiteral("Use batch settings"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Tip::attach(this, TipContent::exempt(saysWhatItDoes), store);
    // Has to come after setText(), because the tag takes its value from text().
    ContractProbe::tag(this, QStringLiteral("rail.scope.usebatch"), text());
}

UIFont RailUseBatchSettings::font() const
{
    return TextScale::appFont(textSize, Tokens::FontWeight::medium, false, store());
}

// The height never goes below minimumHeight: a font height of 16 gives 26, one of 30.2 gives 31.
QSize RailUseBatchSettings::sizeHint() const
{
    const UIFont f = font();
    return {int(std::ceil(f.advance(text()))), std::max(minimumHeight, int(std::ceil(f.height())))};
}

QSize RailUseBatchSettings::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

// The fill goes first, as it would cover the text. The focus ring uses the same radius to follow
// the button's corners.
void RailUseBatchSettings::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    ControlPaint::fillRounded(painter, rect(), radius, colours(QStringLiteral("controlRest")));
    ControlPaint::textLine(painter, font(), rect(), text(), colours(QStringLiteral("text1")), true);
    if (hasFocus())
        ControlPaint::focusRing(painter, rect(), radius, colours.accent());
}
