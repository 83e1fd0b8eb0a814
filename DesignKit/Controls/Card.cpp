/*
 * Frames one content widget: a layout pads it, and the card paints its own fill and border behind
 * it. A callback registered in the constructor turns the density and scheme into margins and a
 * shadow, while painting reads the colours afresh each time. Both paths and the public plan go
 * through the same planning function.
 */
#include "DesignKit/Controls/Card.h"

#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Shadow.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

CardPlan planCard(const DKMetrics& metrics, bool dark)
{
    return {metrics.containerPadding(), dark ? Tokens::e1Shadow.dark : Tokens::e1Shadow.light};
}

Qt::Alignment cardContentAlignment(const QWidget* content)
{
    // Expanding and Preferred carry the grow flag, Fixed does not, and null content counts as not
    // growing. Leaving out a horizontal alignment is what lets the layout stretch the content
    // across the card.
    const bool grows = content && (content->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag);
    return grows ? Qt::Alignment(Qt::AlignTop) : (Qt::AlignLeft | Qt::AlignTop);
}

DKCard::DKCard(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(content, 0, cardContentAlignment(content));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ControlEnvironment::follow(this, [this, layout](const EnvironmentValues& env) {
        const CardPlan card = planCard(env.metrics(), env.isDark());
        // Layout margins are whole pixels, so a padding of 12.5 becomes 13 here while plan() still
        // reports 12.5.
        const int padding = int(std::lround(card.padding));
        layout->setContentsMargins(padding, padding, padding, padding);
        Shadow::apply(this, card.shadow);
    });
}

CardPlan DKCard::plan() const
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    return planCard(env.metrics(), env.isDark());
}

void DKCard::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    ControlPaint::fillRounded(painter, rect(), CardPlan::radius, colors(QStringLiteral("card")));
    // Drawn after the fill, which covers the same rectangle and would hide it.
    ControlPaint::strokeInside(painter, rect(), CardPlan::radius, CardPlan::borderWidth, colors(QStringLiteral("border")));
}
