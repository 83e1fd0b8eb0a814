/*
 * Paints the help's sentence directly and places its one possible child, the guide link, by hand
 * beneath it. The measured height of the wrapped sentence sets both the panel's height and the
 * link's position, so measuring and painting have to keep the same font, width and padding. A
 * click on the link runs the two callbacks given at construction, and a new text size makes the
 * panel measure and place again.
 */
#include "BrevixUI/ControlHelp/InfoPanel.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Controls/TextBlock.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double linkSize = 13;

}

GuideLinkButton::GuideLinkButton(std::function<void()> action, DefaultsStore& store, QWidget* parent)
    : RailButtonBase(std::move(action), store, parent)
{
    setText(QStringLiteral("Open the Guide"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
    Tip::attach(this, TipContent::exempt(QStringLiteral("the link says where it goes, in words")), store);
}

QSize GuideLinkButton::sizeHint() const
{
    const UIFont font = TextScale::appFont(linkSize, Tokens::FontWeight::semibold, false, store());
    return {int(std::ceil(font.advance(text()))), int(std::ceil(font.height()))};
}

void GuideLinkButton::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const UIFont font = TextScale::appFont(linkSize, Tokens::FontWeight::semibold, false, store());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = colors.accent();
    if (isDown())
        ink.setAlphaF(0.7f);
    painter.setPen(ink);
    // The text is drawn from its baseline: with a height of 16, a font height of 15 and an ascent
    // of 12, that is 0.5 + 12 = 12.5.
    font.draw(painter, QPointF(0, (height() - font.height()) / 2 + font.ascent()), text());
    if (hasFocus())
        ControlPaint::focusRing(painter, rect(), 4, colors.accent());
}

InfoPanel::InfoPanel(const ControlHelp& help, std::function<void()> onOpenGuide,
                     std::function<void(const QString&)> openGuide, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_help(help), m_onOpenGuide(std::move(onOpenGuide)), m_openGuide(std::move(openGuide)),
      m_store(store)
{
    setFixedWidth(panelWidth);
    // The sentence is painted, not held in a label, so a screen reader gets it from this name.
    setAccessibleName(m_help.full);
    if (m_help.guide) {
        m_link = new GuideLinkButton([this] {
            // Copies: closing the popover may take this panel with it.
            const auto close = m_onOpenGuide;
            const auto open = m_openGuide;
            const QString anchor = *m_help.guide;
            if (close)
                close();
            if (open)
                open(anchor);
        }, m_store, this);
    }
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        place();
        update();
    });
    place();
}

double InfoPanel::textHeight() const
{
    // Wrapped at 236 - 2 * 12 = 212, as in paintEvent; a different width here would let the text
    // run into the link.
    const UIFont font = TextScale::appFont(textSize, Tokens::FontWeight::regular, false, m_store);
    return TextBlock::layout(font, m_help.full, panelWidth - 2 * padding, false).height;
}

// The width asked for is ignored, since the panel's width is fixed. Text 31.5 high with a link of
// 16 gives 24 + 31.5 + 8 + 16 = 79.5, so 80.
int InfoPanel::heightForWidth(int) const
{
    double h = 2 * padding + textHeight();
    if (m_link)
        h += spacing + m_link->sizeHint().height();
    return int(std::ceil(h));
}

QSize InfoPanel::sizeHint() const
{
    return {panelWidth, heightForWidth(panelWidth)};
}

void InfoPanel::place()
{
    if (!m_link)
        return;
    const QSize hint = m_link->sizeHint();
    // Rounded up so that the gap never shrinks: 12 + 31.5 + 8 = 51.5 puts the link at 52.
    m_link->setGeometry(padding, int(std::ceil(padding + textHeight() + spacing)), hint.width(), hint.height());
}

void InfoPanel::resizeEvent(QResizeEvent*)
{
    place();
}

void InfoPanel::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const UIFont font = TextScale::appFont(textSize, Tokens::FontWeight::regular, false, m_store);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    TextBlock::layout(font, m_help.full, panelWidth - 2 * padding, false).paint(painter, QPointF(padding, padding),
                                                                          colors(QStringLiteral("text1")));
}
