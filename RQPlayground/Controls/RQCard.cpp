/*
 * Draws the card surface, the section heading and the divider line. Each widget registers with
 * ControlEnvironment in its constructor and looks up its scheme, and the heading its font, when it
 * paints, so no colour is stored that could go stale. The heading also measures itself with that
 * font, and so asks for a new layout when the environment changes.
 */
#include "RQPlayground/Controls/RQCard.h"

#include "DesignKit/Controls/Card.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "RQPlayground/Environment/RQEnvironment.h"
#include "RQPlayground/Paint/RQPaint.h"
#include "RQPlayground/Tokens/RQColors.h"
#include "RQPlayground/Tokens/RQGenerated.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace RQGenerated;

RQCard::RQCard(const std::function<QWidget*()>& content, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    const int pad = int(Space::s20);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(0);
    // An empty std::function throws when called, so it is tested first; the factory may also
    // return nullptr, which leaves an empty padded card.
    if (content)
        m_content = content();
    // Adding the view to the layout makes it a child of the card, which then deletes it.
    if (m_content)
        layout->addWidget(m_content, 0, cardContentAlignment(m_content));
    ControlEnvironment::follow(this, [this](const EnvironmentValues&) { RQEnvironment::applyTokenShadow(this, Shadow::y1); });
}

void RQCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(RQPaint::roundedRect(QRectF(rect()), Radius::r16),
                     RQColors(RQEnvironment::scheme(this)).color(RQColorName::bgSurface));
}

RQSectionHeader::RQSectionHeader(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    ControlEnvironment::follow(this);
}

QFont RQSectionHeader::titleFont() const
{
    return RQEnvironment::textRole(this, RQTextRole::heading).font();
}

QSize RQSectionHeader::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    // Rounded up so that a fractional advance is not cut off: 83.2 asks for 84.
    return {int(std::ceil(metrics.horizontalAdvance(m_title))), int(std::ceil(metrics.height()))};
}

bool RQSectionHeader::event(QEvent* event)
{
    // The heading font comes from the environment, so a change can alter sizeHint(); the parent
    // layout must be told to ask again.
    if (event->type() == RQEnvironment::changeEvent())
        updateGeometry();
    return QWidget::event(event);
}

void RQSectionHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(titleFont());
    painter.setPen(RQColors(RQEnvironment::scheme(this)).color(RQColorName::inkSecondary));
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}

RQDivider::RQDivider(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(Border::w1));
    ControlEnvironment::follow(this);
}

void RQDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), RQColors(RQEnvironment::scheme(this)).color(RQColorName::lineDefault));
}
