/*
 * Shows a centred title and message with an optional button, all placed by one planning function.
 * The plan is computed again on each call rather than stored, and height queries, button placement
 * and painting all use it. The texts are painted directly, while the button is a child widget that
 * must be moved whenever the width or the environment changes.
 */
#include "DesignKit/Controls/EmptyState.h"

#include "DesignKit/Controls/Button.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

namespace {

// The width asked for when nothing offers one: the message's widest line plus the sides.
constexpr double emptyStateNaturalWidth = EmptyStatePlan::messageMaxWidth + 2 * EmptyStatePlan::paddingX;

}

DKEmptyState::DKEmptyState(const QString& title, const QString& message, std::optional<QString> actionLabel,
                           std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_title(title), m_message(message)
{
    // The name must match the class name Qt looks up. The cast is valid because the maker runs
    // only for objects registered under that name.
    ControlAccessibility::add("DKEmptyState", [](QObject* object) -> QAccessibleInterface* {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    });
    setAccessibleName(title);
    setAccessibleDescription(message);
    // Without a label the action is dropped, since nothing could trigger it.
    if (actionLabel)
        m_button = new DKButton(*actionLabel, DKButton::Kind::primary, DKButton::Size::regular, std::move(action), this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The callback already runs once inside this call, so the button has to be created before it.
    ControlEnvironment::follow(this, [this](const EnvironmentValues&) { placeButton(); });
}

EmptyStatePlan DKEmptyState::planFor(double width) const
{
    std::optional<QSizeF> fill;
    if (m_button) {
        const QSizeF natural = m_button->style().plan().naturalSize;
        // The planner works with the visible fill, so the ring's margin of 3 on each side comes
        // off: a natural size of 106 by 42 gives a fill of 100 by 36. placeButton() adds the same
        // margin back.
        fill = QSizeF(natural.width() - 2 * ButtonPlan::ringOutset, natural.height() - 2 * ButtonPlan::ringOutset);
    }
    return planEmptyState(DesignEnvironment::values(this).metrics(), m_title, m_message, fill, width);
}

void DKEmptyState::placeButton()
{
    if (!m_button)
        return;
    const EmptyStatePlan layout = plan();
    if (!layout.buttonFill)
        return;
    // The button's widget is its fill with the focus ring's margin round it.
    const QRectF widget = layout.buttonFill->adjusted(-ButtonPlan::ringOutset, -ButtonPlan::ringOutset,
                                                      ButtonPlan::ringOutset, ButtonPlan::ringOutset);
    // The position rounds to the nearest pixel but the size rounds up, so the label is not
    // squeezed: left 40.3 and width 106.4 become 40 and 107.
    m_button->setGeometry(int(std::lround(widget.left())), int(std::lround(widget.top())),
                          int(std::ceil(widget.width())), int(std::ceil(widget.height())));
}

int DKEmptyState::heightForWidth(int width) const
{
    // Rounded up so the last fraction of a pixel is not cut off: 210.2 asks for 211.
    return int(std::ceil(planFor(width).size.height()));
}

QSize DKEmptyState::sizeHint() const
{
    // The height is worked out for the very width returned, so the two halves of the hint agree.
    return {int(emptyStateNaturalWidth), heightForWidth(int(emptyStateNaturalWidth))};
}

QSize DKEmptyState::minimumSizeHint() const
{
    // A layout may shrink the widget to its side paddings and to no height at all; the planner
    // still copes with a width that leaves no room for text.
    return {int(2 * EmptyStatePlan::paddingX), 0};
}

void DKEmptyState::resizeEvent(QResizeEvent*)
{
    // A new width can wrap the texts differently and so move the button down or up.
    placeButton();
}

void DKEmptyState::paintEvent(QPaintEvent*)
{
    DesignKit::requireMainThread("DKEmptyState::paintEvent");
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const EmptyStatePlan layout = plan();
    QPainter painter(this);
    layout.title.paint(painter, layout.titleTopLeft, colors(QStringLiteral("text1")));
    layout.message.paint(painter, layout.messageTopLeft, colors(QStringLiteral("text2")));
}
