/*
 * Builds and paints a fixed-size card with two lines of text, a row of remedy buttons and an
 * optional close button. Geometry starts at cardRect(), the widget less the shadow's room, and
 * runs through headlineRect() and explanationRect() to the painting and the placing of children,
 * so they agree. The constructor creates the children before it asks for the size, because the
 * height and the text's right edge depend on which ones exist. Presses leave through the callbacks
 * given at construction, and the first show passes the accessible name to the announcer.
 */
#include "BrevixUI/Notices/TroubleBanner.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Notices/NoticeAnnouncer.h"
#include "BrevixUI/Notices/NoticeButton.h"
#include "BrevixUI/Notices/NoticeShadow.h"
#include "BrevixUI/Notices/NoticeText.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QAbstractButton>
#include <QPainter>

#include <cmath>

namespace {

constexpr double headlineLine = Tokens::Content::footnote.lineHeight;    // 13 pt text, 18 tall
constexpr double explanationLine = Tokens::Content::caption.lineHeight;  // 11 pt text, 14 tall
constexpr double textGap = 4;
constexpr double rowGap = 8;
constexpr double glyphBox = 16; // the glyph's column; the headline starts at the buttons' indent
constexpr double glyphGap = 8;

UIFont bannerHeadlineFont()
{
    return UIFont(Tokens::Content::footnote.size, Tokens::FontWeight::semibold);
}

UIFont bannerExplanationFont()
{
    return UIFont(Tokens::Content::caption.size);
}

double rowOneHeight()
{
    // 18 + 4 + 14 = 36, which both the card's height and the top of the button row build on.
    return headlineLine + textGap + explanationLine;
}

// The "xmark" in white 0.86, 11 pt semibold, centred in its 16 x 16 frame, all of which clicks.
class CloseButton : public QAbstractButton
{
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(TroubleBanner::closeSide, TroubleBanner::closeSide);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Close"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const double side = Tokens::Content::caption.size;
        const QImage mark = SymbolImage::make(QStringLiteral("xmark"), side, Tokens::FontWeight::semibold,
                                              NoticeText::white(0.86), devicePixelRatioF());
        // The 11 pt mark leaves (16 - 11) / 2 = 2.5 on each side of the frame.
        painter.drawImage(QPointF((width() - side) / 2, (height() - side) / 2), mark);
        if (hasFocus()) {
            painter.setRenderHint(QPainter::Antialiasing);
            // On the banner's red.
            const EnvironmentValues env = DesignEnvironment::values(this);
            ControlPaint::focusRing(painter, QRectF(rect()), 4, env.colors().accent(),
                                    {{}, {NoticeText::bannerRed(env.designKitTheme)}});
        }
    }
};

}

TroubleBanner::TroubleBanner(const Trouble& trouble, OnAction onAction, std::function<void()> onClose,
                             DefaultsStore* tips, QWidget* parent)
    : QWidget(parent)
    , m_headline(trouble.title())
    , m_explanation(trouble.detail())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ContractProbe::tag(this, QString::fromLatin1(probeTag), m_headline);
    // showEvent reads this name back as the sentence to announce, so it has to be set before the
    // banner is shown.
    setAccessibleName(NoticeText::spoken(m_headline, m_explanation));

    for (Trouble::Action action : trouble.actions()) {
        auto* button = new NoticeButton(Trouble::title(action), NoticeButtonStyle::banner(), this);
        button->setSurround([this]() -> FocusRing::Side {
            return {NoticeText::bannerRed(DesignEnvironment::values(this).designKitTheme)};
        });
        // The lambda holds its own copies of the callback and the action. With an empty callback
        // the button still appears, but a press does nothing.
        connect(button, &QAbstractButton::clicked, this, [onAction, action] {
            if (onAction)
                onAction(action);
        });
        m_buttons.append(button);
    }
    // Without a callback m_close stays null, and textRight() and placeChildren() test for that to
    // give the text the whole width.
    if (onClose) {
        m_close = new CloseButton(this);
        connect(m_close, &QAbstractButton::clicked, this, [onClose] { onClose(); });
        PointerCursor::attach(m_close, QCursor(Qt::PointingHandCursor));
        if (tips)
            Tip::attach(m_close, TipContent::exempt(QString::fromLatin1(closeExemption)), *tips);
    }
    resize(sizeHint());
    // Called directly because Qt holds back the resize event of a hidden widget until it is shown,
    // and the children should have their places before that.
    placeChildren();
}

QSize TroubleBanner::sizeHint() const
{
    // 12 + 36 + 12 = 60 without buttons; a row of 30 tall ones adds 8 + 30 for 98. The first
    // button's height stands for the row since all share the banner style. With the shadow's room
    // the widget is 492 wide and 72 or 110 tall.
    double card = padding + rowOneHeight() + padding;
    if (!m_buttons.isEmpty())
        card += rowGap + m_buttons.first()->sizeHint().height();
    return QSize(cardWidth, int(std::ceil(card))).grownBy(shadowRoom);
}

QSize TroubleBanner::minimumSizeHint() const
{
    return sizeHint();
}

QRect TroubleBanner::cardRect() const
{
    return rect().marginsRemoved(shadowRoom);
}

double TroubleBanner::textRight() const
{
    const QRect card = cardRect();
    // With the card at x = 6 this is 6 + 480 - 12 = 474, and 450 once the close button and its gap
    // are taken off.
    double right = card.x() + card.width() - padding;
    if (m_close)
        right -= closeSide + glyphGap;
    return right;
}

QRectF TroubleBanner::headlineRect() const
{
    const QRect card = cardRect();
    // 6 + 12 + 16 + 8 = 42, so the headline is 408 wide beside a close button and 432 without one.
    const double left = card.x() + padding + glyphBox + glyphGap;
    return QRectF(left, card.y() + padding, textRight() - left, headlineLine);
}

QRectF TroubleBanner::explanationRect() const
{
    const QRectF headline = headlineRect();
    return QRectF(headline.left(), headline.bottom() + textGap, headline.width(), explanationLine);
}

QString TroubleBanner::drawnHeadline() const
{
    return NoticeText::elidedLine(bannerHeadlineFont(), m_headline, headlineRect().width());
}

QString TroubleBanner::drawnExplanation() const
{
    return NoticeText::elidedLine(bannerExplanationFont(), m_explanation, explanationRect().width());
}

void TroubleBanner::placeChildren()
{
    const QRect card = cardRect();
    const QRectF headline = headlineRect();
    if (m_close) {
        // Centred on the headline, not on both lines: the headline's middle lies at 14 + 9 = 23,
        // so the button's top is 15.
        const int top = int(std::round(headline.center().y() - closeSide / 2.0));
        m_close->move(card.x() + card.width() - padding - closeSide, top);
    }
    // The indent has to equal glyphBox + glyphGap (24) for the buttons to line up under the
    // headline.
    double x = card.x() + padding + indent;
    const double top = card.y() + padding + rowOneHeight() + rowGap;
    const double right = card.x() + card.width() - padding;
    for (NoticeButton* button : m_buttons) {
        const QSize hint = button->sizeHint();
        // A caption wider than what is left of the row gives up its end rather than spill out.
        const int width = int(std::max(0.0, std::min<double>(hint.width(), right - x)));
        // Buttons that want 300 and 200 get 42 to 342 and, from 350, the 124 left before 474. A
        // third would start at 482, come out with a width of 0 and be hidden.
        button->setGeometry(int(x), int(top), width, hint.height());
        button->setVisible(width > 0);
        x += width + rowGap;
    }
}

void TroubleBanner::resizeEvent(QResizeEvent*)
{
    // The cached shadow was made for the old card size; dropping it lets shadow() render a new one
    // at the next paint.
    m_shadow = QImage();
    placeChildren();
}

void TroubleBanner::showEvent(QShowEvent*)
{
    // A banner hidden and shown again stays silent; the flag is never cleared.
    if (m_announced)
        return;
    m_announced = true;
    NoticeAnnouncer::announce(this, accessibleName());
}

const QImage& TroubleBanner::shadow()
{
    const double ratio = devicePixelRatioF();
    // Rendered on first use and again when the device pixel ratio changes, as when the window
    // moves to another screen; other paints reuse the image.
    if (m_shadow.isNull() || m_shadow.devicePixelRatio() != ratio)
        m_shadow = NoticeShadow::make(cardRect().size(), radius, QColor(0, 0, 0, 128), 6, ratio);
    return m_shadow;
}

void TroubleBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect();
    const Theme theme = DesignEnvironment::values(this).designKitTheme;

    // Drawn before the card, which covers its middle. The image starts at 2 - 6 + 4 = 0 and ends 6
    // + 4 = 10 below the card, which is why shadowRoom has 2 above and 10 below; the blur and
    // offset here must change together with it.
    painter.drawImage(QPointF(card.topLeft()) + NoticeShadow::origin(6) + QPointF(0, 4), shadow());
    ControlPaint::fillRounded(painter, QRectF(card), radius, NoticeText::bannerRed(theme));

    const QRectF headline = headlineRect();
    const UIFont title = bannerHeadlineFont();
    const double glyphSide = Tokens::Content::footnote.size;
    const QImage glyph = SymbolImage::make(QStringLiteral("exclamationmark.triangle"), glyphSide,
                                           Tokens::FontWeight::semibold, Qt::white, devicePixelRatioF());
    // Centres the 13 pt glyph in its 16 wide column and the 18 tall headline: 1.5 in and 2.5 down.
    painter.drawImage(QPointF(card.x() + padding + (glyphBox - glyphSide) / 2,
                              headline.top() + (headlineLine - glyphSide) / 2),
                      glyph);

    painter.setPen(Qt::white);
    title.draw(painter, QPointF(headline.left(), headline.top() + (headlineLine - title.height()) / 2 + title.ascent()),
               drawnHeadline());
    const QRectF explanation = explanationRect();
    const UIFont small = bannerExplanationFont();
    painter.setPen(NoticeText::white(0.86));
    small.draw(painter,
               QPointF(explanation.left(),
                       explanation.top() + (explanationLine - small.height()) / 2 + small.ascent()),
               drawnExplanation());
}
