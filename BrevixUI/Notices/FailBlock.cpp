/*
 * Paints the notice and places its buttons from one function, layoutAt(), which wraps both texts
 * for a width and stacks the parts from the top down. Painting, the height queries, the rect
 * getters and button placement each call it afresh, so no stored layout can go stale, and they
 * agree as long as they pass the same width. Texts and buttons are set at construction; afterwards
 * a resize places the buttons again.
 */
#include "BrevixUI/Notices/FailBlock.h"

#include "BrevixUI/Notices/NoticeButton.h"
#include "BrevixUI/Notices/NoticeText.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QAbstractButton>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto headlineStyle = Tokens::Content::title1;  // 28 pt semibold, 34 tall, -0.4 tracking
constexpr auto explanationStyle = Tokens::Content::body; // 17 pt regular, 24 tall
// A long word may only be wider than the room left when the block is narrower than this.
constexpr double narrowestText = 1;

UIFont headlineFont()
{
    return UIFont(headlineStyle.size, Tokens::FontWeight::semibold, false, headlineStyle.tracking);
}

UIFont explanationFont()
{
    return UIFont(explanationStyle.size);
}

}

// The wrapped texts must stay the first two members: layoutAt() fills them by position and sets
// the offsets afterwards.
struct FailBlock::Layout
{
    NoticeText::Wrapped headline;
    NoticeText::Wrapped explanation;
    double headlineLeft = 0;
    double rowOne = 0;        // the taller of the dot and the headline
    double explanationTop = 0;
    double buttonsTop = 0;
    double height = 0;
};

FailBlock::FailBlock(const ItemTrouble& trouble, OnAction onAction, QWidget* parent)
    : QWidget(parent)
    , m_headline(trouble.title())
    , m_explanation(trouble.detail())
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(NoticeText::spoken(m_headline, m_explanation));

    for (Trouble::Action action : trouble.actions()) {
        auto* button = new NoticeButton(Trouble::title(action), NoticeButtonStyle::failBlock(), this);
        // The block's shade over the picture, at least 0.6 black where the buttons sit.
        button->setSurround([] { return FocusRing::overAnyPicture(QColor::fromRgbF(0, 0, 0, 0.6f)); });
        // Each button keeps its own copy of the callback and its action, so a press needs nothing
        // from the trouble; an empty callback makes it do nothing.
        connect(button, &QAbstractButton::clicked, this, [onAction, action] {
            if (onAction)
                onAction(action);
        });
        m_buttons.append(button);
    }
}

FailBlock::Layout FailBlock::layoutAt(int width) const
{
    // At width 400 the inner room is 352, leaving 328 for the headline beside the dot and 352 for
    // the explanation; at 600 they get 528 and 460. The floors keep both wrap widths positive when
    // the block is narrower than its padding.
    const double inner = std::max(narrowestText, double(width - 2 * paddingX));
    const double headlineWidth = std::max(narrowestText, inner - dotSide - dotGap);
    Layout layout{NoticeText::Wrapped(headlineFont(), m_headline, headlineWidth, headlineStyle.lineHeight),
                  NoticeText::Wrapped(explanationFont(), m_explanation, std::min<double>(explanationWidth, inner),
                                      explanationStyle.lineHeight)};
    layout.headlineLeft = paddingX + dotSide + dotGap;
    layout.rowOne = std::max<double>(dotSide, layout.headline.height());
    // With a headline 34 tall and an explanation 24 tall, the explanation starts at 64 + 34 + 8 =
    // 106 and the buttons at 106 + 24 + 20 = 150.
    layout.explanationTop = paddingTop + layout.rowOne + explanationAbove;
    layout.buttonsTop = layout.explanationTop + layout.explanation.height() + explanationBelow;
    // The first button's height stands for the whole row, so the buttons must be equally tall.
    const double buttons = m_buttons.isEmpty() ? 0 : m_buttons.first()->sizeHint().height();
    layout.height = layout.buttonsTop + buttons + paddingBottom;
    return layout;
}

int FailBlock::heightForWidth(int width) const
{
    return int(std::ceil(layoutAt(width).height));
}

QSize FailBlock::sizeHint() const
{
    // As wide as it is offered: the host bounds this to its own width.
    constexpr int anyWidth = QWIDGETSIZE_MAX;
    // The height is worked out for the present width but at least 532, where the explanation gets
    // its full 460; a narrower host needs heightForWidth().
    const int width = std::max(this->width(), 2 * paddingX + dotSide + dotGap + explanationWidth);
    return QSize(anyWidth, heightForWidth(width));
}

QSize FailBlock::minimumSizeHint() const
{
    return QSize(2 * paddingX, heightForWidth(2 * paddingX));
}

QRectF FailBlock::dotRect() const
{
    const Layout layout = layoutAt(width());
    return QRectF(paddingX, paddingTop + (layout.rowOne - dotSide) / 2, dotSide, dotSide);
}

QRectF FailBlock::headlineRect() const
{
    const Layout layout = layoutAt(width());
    return QRectF(layout.headlineLeft, paddingTop + (layout.rowOne - layout.headline.height()) / 2,
                  layout.headline.width(), layout.headline.height());
}

QRectF FailBlock::explanationRect() const
{
    const Layout layout = layoutAt(width());
    return QRectF(paddingX, layout.explanationTop, layout.explanation.width(), layout.explanation.height());
}

int FailBlock::headlineLineCount() const
{
    return layoutAt(width()).headline.lineCount();
}

int FailBlock::explanationLineCount() const
{
    return layoutAt(width()).explanation.lineCount();
}

void FailBlock::placeButtons()
{
    const Layout layout = layoutAt(width());
    double x = paddingX;
    const double right = width() - paddingX;
    for (NoticeButton* button : m_buttons) {
        const QSize hint = button->sizeHint();
        // In a block 300 wide the right limit is 276: hints of 150 and 140 get 150 and then 94,
        // and a third button would start at 284, so it gets 0 and is hidden.
        const int w = int(std::max(0.0, std::min<double>(hint.width(), right - x)));
        button->setGeometry(int(x), int(layout.buttonsTop), w, hint.height());
        button->setVisible(w > 0);
        x += w + buttonGap;
    }
}

void FailBlock::resizeEvent(QResizeEvent*)
{
    placeButtons();
}

void FailBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The gradient runs from the bottom edge up, so stop 0 is the darkest and the top is fully
    // clear.
    QLinearGradient shade(QPointF(0, height()), QPointF(0, 0));
    shade.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.85f));
    shade.setColorAt(0.55, QColor::fromRgbF(0, 0, 0, 0.6f));
    shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.fillRect(rect(), shade);

    const Layout layout = layoutAt(width());
    painter.setPen(Qt::NoPen);
    painter.setBrush(NoticeText::dotColor(DesignEnvironment::values(this).designKitTheme));
    // Uses the same formula as dotRect(); the two must change together.
    painter.drawEllipse(QRectF(paddingX, paddingTop + (layout.rowOne - dotSide) / 2, dotSide, dotSide));

    layout.headline.draw(painter,
                         QPointF(layout.headlineLeft, paddingTop + (layout.rowOne - layout.headline.height()) / 2),
                         Qt::white);
    layout.explanation.draw(painter, QPointF(paddingX, layout.explanationTop), NoticeText::white(0.851));
}
