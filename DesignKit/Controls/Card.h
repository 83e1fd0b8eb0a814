// DKCard: frames any widget on a raised surface: the content padded by the density's container
// padding at the card's leading edge (taking the card's width when its size policy lets it
// grow), the card as wide as it is offered and as tall as the content; a 16 px rounded "card" fill, a 1 px "border" inside its edge and the small elevation
// shadow (e1) of the scheme. It draws nothing else and does not clip its content to the rounded
// shape. Not a Tab stop itself; its content keeps its own.
#pragma once

#include "DesignKit/Metrics/DKMetrics.h"
#include "DesignKit/Tokens/TokenTypes.h"

#include <QWidget>

struct CardPlan
{
    static constexpr double radius = 16;
    static constexpr double borderWidth = 1;

    double padding = 0;
    Tokens::ShadowSpec shadow;
};

CardPlan planCard(const DKMetrics& metrics, bool dark);

// Where a card lays its content: at the top and leading edge, and across the card's whole width
// when the content's horizontal size policy lets it grow (a row whose switch sits at the far
// edge); content that only hugs its own size stays at its size hint. Shared by every card kind.
Qt::Alignment cardContentAlignment(const QWidget* content);

class DKCard : public QWidget {
    Q_OBJECT

public:
    // Takes `content` as its child.
    explicit DKCard(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    CardPlan plan() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
};
