/*
 * A push button with a title and an optional symbol, painted as a capsule. QAbstractButton handles
 * clicks and keys; this class adds the hover flag and a press value that m_press moves between 0
 * and 1. Both feed RQButtonStyle and its helpers, which give paintEvent() the fill, ink, opacity,
 * scale and darkening.
 */
#include "RQPlayground/Controls/RQButton.h"

#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "RQPlayground/Environment/RQEnvironment.h"
#include "RQPlayground/Paint/RQPaint.h"
#include "RQPlayground/Tokens/RQGenerated.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace RQGenerated;

RQButton::RQButton(const QString& title, std::optional<QString> systemImage, Style style,
                   std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_title(title), m_systemImage(std::move(systemImage)), m_style(style)
{
    // The base class gets the title too, since accessibility reads it from there; painting uses
    // m_title.
    setText(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Makes Qt send the HoverEnter and HoverLeave events that event() relies on.
    setAttribute(Qt::WA_Hover);
    // The Tab key can focus the button, but a click does not take the focus from elsewhere.
    setFocusPolicy(Qt::TabFocus);
    // setDuration() takes whole milliseconds, so a time of 0.25 seconds becomes 250.
    m_press.setDuration(int(std::lround(Motion::t120 * 1000)));
    m_press.setEasingCurve(RQPaint::easeOut());
    connect(&m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_pressed = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { animatePress(true); });
    connect(this, &QAbstractButton::released, this, [this] { animatePress(false); });
    // Calling an empty std::function throws, so a button without an action gets no connection.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    ControlEnvironment::follow(this);
}

RQButtonStyle RQButton::buttonStyle() const
{
    return {m_style, RQEnvironment::scheme(this), isEnabled(), m_hovering};
}

void RQButton::animatePress(bool down)
{
    m_press.stop();
    // Starts from the value reached so far: a release at 0.4 runs from 0.4 to 0 instead of jumping
    // to 1 first.
    m_press.setStartValue(m_pressed);
    m_press.setEndValue(down ? 1.0 : 0.0);
    m_press.start();
}

QFont RQButton::titleFont() const
{
    return RQEnvironment::textRole(this, RQTextRole::heading).font();
}

double RQButton::symbolSize() const
{
    return RQEnvironment::textRole(this, RQTextRole::heading).size();
}

QSize RQButton::sizeHint() const
{
    double content = QFontMetricsF(titleFont()).horizontalAdvance(m_title);
    // The same sum as contentWidth in paintEvent(); the two must stay equal for the padding to
    // come out even.
    if (m_systemImage)
        content += symbolSize() + Space::s8;
    return {int(std::ceil(content + 2 * Space::s20)), int(Sizing::d44)};
}

bool RQButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        m_hovering = true;
        update();
        break;
    case QEvent::HoverLeave:
        m_hovering = false;
        update();
        break;
    default:
        // Compared here because the environment's event type comes from a call. The heading font
        // may have changed, and the width with it.
        if (event->type() == RQEnvironment::changeEvent())
            updateGeometry();
        break;
    }
    return QAbstractButton::event(event);
}

void RQButton::paintEvent(QPaintEvent*)
{
    const RQButtonStyle look = buttonStyle();
    QPainter outer(this);
    outer.setRenderHint(QPainter::Antialiasing);
    RQPaint::faded(this, outer, look.opacity(), [&](QPainter& painter) {
        const QRectF box = rect();
        // Moves the centre to the origin, scales, and moves back, so the button shrinks evenly. At
        // a scale of 0.9, a box 100 wide runs from 5 to 95; scaling alone would pull it towards
        // the top left corner.
        painter.translate(box.center());
        painter.scale(RQButtonStyle::scale(m_pressed), RQButtonStyle::scale(m_pressed));
        painter.translate(-box.center());

        const QPainterPath shape = RQPaint::capsule(box);
        // Set after the scaling, so the clip shrinks with the capsule.
        painter.setClipPath(shape);
        painter.fillPath(shape, look.fill(m_pressed));

        const QFont font = titleFont();
        const QFontMetricsF metrics(font);
        const double symbol = m_systemImage ? symbolSize() : 0;
        const double contentWidth = metrics.horizontalAdvance(m_title) + (m_systemImage ? symbol + Space::s8 : 0);
        // Centres symbol, gap and title as one block. If they take 60 of a box 100 wide, the block
        // starts 20 from the left edge.
        double x = box.center().x() - contentWidth / 2;
        if (m_systemImage) {
            // The pixel ratio is passed along so the symbol can be made for the screen's real
            // resolution.
            const QImage image = SymbolImage::make(*m_systemImage, symbol, Tokens::FontWeight::semibold, look.ink(),
                                                   devicePixelRatioF());
            if (!image.isNull())
                painter.drawImage(QPointF(x, box.center().y() - symbol / 2), image);
            // Advances even when no image was made, so the title stays where the reserved width
            // puts it.
            x += symbol + Space::s8;
        }
        painter.setFont(font);
        painter.setPen(look.ink());
        painter.drawText(QRectF(x, 0, box.right() - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter, m_title);

        // Painted last, so it darkens the symbol and the title along with the fill.
        const double dark = RQButtonStyle::darkening(m_pressed);
        if (dark > 0)
            painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, float(dark)));
    });
}
