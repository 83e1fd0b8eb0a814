/*
 * Shows one system setting as a row: title, explanation, a word for its state and a button.
 * planSystemStateRow works out the geometry from the width, the texts and the button's size, and
 * the height, the button's place and the painting take their numbers from such a plan, so they
 * agree. A change of state, size, environment or text scale places the button again. The
 * constructor's action decides whether the button can be pressed and what its hover words say.
 */
#include "BrevixUI/SystemState/SystemStateRow.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessibleWidget>
#include <QPainter>
#include "BrevixUI/RailControls/RailGhostButton.h"

#include <cmath>

namespace {

// The width of the row in the Settings window.
constexpr int naturalWidth = 487;

}

SystemStateRow::SystemStateRow(const QString& title, const QString& explanation, bool isOn,
                               std::function<void()> action, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_title(title), m_explanation(explanation), m_isOn(isOn), m_store(store),
      m_button(new RailGhostButton(buttonTitle(), {}, store, this))
{
    ControlAccessibility::add("SystemStateRow", [](QObject* object) -> QAccessibleInterface* {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    });
    setAccessibleName(systemStateLabel(m_title, m_isOn));
    setAccessibleDescription(m_explanation);
    m_button->setEnabled(bool(action));
    // A disabled button keeps its hover words: they say why it cannot be pressed.
    if (action) {
        // From here on action is moved from, so any test of it must come before this line.
        m_button->setAction(std::move(action));
        Tip::attach(m_button, TipContent::exempt(buttonExemption()), store);
    } else {
        Tip::attach(m_button, TipContent(unavailableReason()), store);
    }
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag Qt's layouts would not ask heightForWidth, and wrapped text could get too
    // little height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ControlEnvironment::follow(this, [this](const EnvironmentValues&) { relayout(); });
    // Text scale can change the row's height too, so the parent layout is told through
    // updateGeometry, besides moving the button and repainting.
    const auto rescale = [this] {
        relayout();
        updateGeometry();
        update();
    };
    connect(&TextScale::notifier(), &TextScale::Notifier::overrideChanged, this, rescale);
    connect(&store, &DefaultsStore::valueChanged, this, [rescale](const QString& key) {
        if (key == TextScale::key)
            rescale();
    });
}

void SystemStateRow::setOn(bool on)
{
    if (on == m_isOn)
        return;
    m_isOn = on;
    setAccessibleName(systemStateLabel(m_title, m_isOn));
    relayout();
    update();
}

SystemStateRowPlan SystemStateRow::planFor(double width) const
{
    return planSystemStateRow(m_store, m_title, m_explanation, m_isOn, QSizeF(m_button->sizeHint()), width);
}

void SystemStateRow::relayout()
{
    const QRectF button = plan().button;
    // The position is rounded to the nearest pixel, so a left of 380.6 becomes 381; the size is
    // cut to whole pixels.
    m_button->setGeometry(int(std::lround(button.left())), int(std::lround(button.top())), int(button.width()),
                          int(button.height()));
}

int SystemStateRow::heightForWidth(int width) const
{
    // Rounded up, so a planned height of 52.2 gives 53 and the row's lower edge is not cut off.
    return int(std::ceil(planFor(width).size.height()));
}

QSize SystemStateRow::sizeHint() const
{
    return {naturalWidth, heightForWidth(naturalWidth)};
}

QSize SystemStateRow::minimumSizeHint() const
{
    // Planned at width 0, the button's right edge plus the padding is the least width reported.
    // The height of 0 leaves the real height to heightForWidth.
    const SystemStateRowPlan narrow = planFor(0);
    return {int(std::ceil(narrow.button.right() + SystemStateRowPlan::paddingX)), 0};
}

void SystemStateRow::resizeEvent(QResizeEvent*)
{
    relayout();
}

void SystemStateRow::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const SystemStateRowPlan layout = plan();
    QPainter painter(this);
    // A layout may give more height than the texts need; the row stays as tall as they are.
    ControlPaint::fillRounded(painter, QRectF(QPointF(0, 0), layout.size), SystemStateRowPlan::radius,
                              colors(QStringLiteral("well")));
    layout.title.paint(painter, layout.titleTopLeft, colors(QStringLiteral("text1")));
    layout.explanation.paint(painter, layout.explanationTopLeft, colors(QStringLiteral("text3")));
    painter.setPen(systemStateWordColor(m_isOn, colors));
    layout.wordFont.draw(painter, layout.wordBaseline, layout.word);
}
