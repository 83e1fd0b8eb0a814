/*
 * Shows a double on a child QSlider, which knows only whole positions, and paints the label and
 * focus ring around it. m_value holds the exact number: setValue and setRange pass it to the
 * slider through showValue with signals blocked, and a user's move returns through userMoved,
 * which converts, stores and emits it. SliderScale converts both ways, and plan() supplies the
 * frame for both placing and painting.
 */
#include "DesignKit/Controls/Slider.h"

#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Controls/FocusRepaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>

#include <cmath>

namespace {

// One Fusion style for every slider, whatever style the application runs with.
QStyle* fusionStyle()
{
    // QWidget::setStyle does not take ownership, so the shared style is given to qApp. Once the
    // application deletes it, the QPointer reads null and a later call creates a new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        style->setParent(qApp);
    }
    return style;
}

constexpr double ringRadius = 8;

}

DKSlider::DKSlider(std::optional<QString> label, double value, double lower, double upper, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_value(value), m_lower(lower), m_upper(upper),
      m_slider(new QSlider(Qt::Horizontal, this))
{
    m_slider->setStyle(fusionStyle());
    m_slider->setRange(0, SliderScale::steps);
    m_slider->setSingleStep(SliderScale::steps / 100);
    m_slider->setPageStep(SliderScale::steps / 10);
    m_slider->setTickPosition(QSlider::NoTicks);
    // The focus ring is painted by this widget and not by the slider, so a change of the slider's
    // focus has to repaint this one.
    FocusRepaint::follow(m_slider, this);
    connect(m_slider, &QSlider::valueChanged, this, &DKSlider::userMoved);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus given to this widget goes on to the slider, which handles the keys.
    setFocusProxy(m_slider);
    ControlEnvironment::follow(this, [this](const EnvironmentValues& env) {
        // Only the highlight is set, so every other role still comes from the parent.
        QPalette tint;
        tint.setColor(QPalette::Highlight, env.colors().accent());
        m_slider->setPalette(tint);
        placeSlider();
    });
    // Calls the setter with the stored label for its other effects, the accessible name and the
    // placement.
    setLabel(m_label);
    showValue();
}

void DKSlider::setLabel(std::optional<QString> label)
{
    m_label = std::move(label);
    m_slider->setAccessibleName(m_label.value_or(QString()));
    updateGeometry();
    placeSlider();
    update();
}

void DKSlider::setValue(double value)
{
    m_value = value;
    showValue();
}

void DKSlider::setRange(double lower, double upper)
{
    m_lower = lower;
    m_upper = upper;
    showValue();
}

void DKSlider::showValue()
{
    // Without this, valueChanged would reach userMoved, which would replace the caller's value
    // with one rounded to a step or held within the bounds, and emit it as the user's.
    const QSignalBlocker quiet(m_slider);
    // Equal bounds still count as usable; reversed, infinite or NaN bounds disable the slider.
    m_slider->setEnabled(SliderScale::isUsable(m_lower, m_upper));
    m_slider->setValue(SliderScale::position(m_value, m_lower, m_upper));
}

void DKSlider::userMoved(int position)
{
    const std::optional<double> written = SliderScale::value(position, m_lower, m_upper);
    if (!written)
        return;
    m_value = *written;
    emit valueWritten(m_value);
}

SliderPlan DKSlider::plan() const
{
    return planSlider(DesignEnvironment::values(this), m_label, QSizeF(m_slider->sizeHint()), width());
}

QSize DKSlider::sizeHint() const
{
    const QSizeF natural = plan().naturalSize;
    return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
}

QSize DKSlider::minimumSizeHint() const
{
    return {m_slider->minimumSizeHint().width(), sizeHint().height()};
}

void DKSlider::placeSlider()
{
    const SliderPlan layout = plan();
    // The slider keeps its own height and is centred in a taller frame: frame 0 to 36 and hint 20
    // give y = 18 - 10 = 8.
    const int height = std::min(int(layout.sliderFrame.height()), m_slider->sizeHint().height());
    const QRectF frame = layout.sliderFrame;
    // Inside the frame, clear of the focus ring.
    const int inset = int(ControlPaint::focusRingWidth) + 2;
    m_slider->setGeometry(int(frame.left()) + inset, int(std::lround(frame.center().y() - height / 2.0)),
                          std::max(0, int(frame.width()) - 2 * inset), height);
}

void DKSlider::paintEvent(QPaintEvent*)
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    const ThemedColor colors = env.colors();
    const SliderPlan layout = plan();
    QPainter painter(this);
    if (m_label && layout.labelFont)
        ControlPaint::textLine(painter, *layout.labelFont, layout.labelBox, *m_label, colors(QStringLiteral("text1")),
                               false);
    if (m_slider->hasFocus())
        ControlPaint::focusRing(painter, layout.sliderFrame, ringRadius, colors.accent());
}

void DKSlider::resizeEvent(QResizeEvent*)
{
    placeSlider();
}
