#include "BrevixUI/SettingsParts/PrefsRow.h"

#include "BrevixUI/ControlHelp/InfoButton.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

PrefsRow::PrefsRow(const QString& label, std::optional<ControlHelp> help, QWidget* control, DefaultsStore& store,
                   QWidget* parent)
    : QWidget(parent), m_label(label), m_store(store), m_control(control)
{
    DesignKit::requireMainThread("PrefsRow");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
    if (help)
        m_info = new InfoButton(label, *help, QStringLiteral("panel"), store, this);
    if (control) {
        control->setParent(this);
        Tip::attach(control, TipContent::exempt(QString::fromLatin1(controlExemption)), store);
        control->show();
    }
    TextScale::follow(this, store, [this] {
        relayout();
        update();
    });
    relayout();
}

PrefsRowPlan PrefsRow::plan() const
{
    std::optional<QSizeF> controlSize;
    if (m_control) {
        // What a layout would give it: its hint, within its own limits; a control that grows
        // (a stretched segmented choice) spans the whole column, which widens with the text so
        // that its words keep the room they have at 100 %.
        QSize hint = m_control->sizeHint();
        if (m_control->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding)
            hint.setWidth(std::max(hint.width(), int(PrefsMetrics::controlWidth * TextScale::factor(m_store))));
        controlSize = QSizeF(hint.expandedTo(m_control->minimumSize()).boundedTo(m_control->maximumSize()));
    }
    return planPrefsRow(m_store, m_label, m_info != nullptr, m_info ? QSizeF(m_info->sizeHint()) : QSizeF(), controlSize);
}

QSize PrefsRow::sizeHint() const
{
    return {int(PrefsMetrics::rowWidth), int(std::ceil(plan().size.height()))};
}

void PrefsRow::relayout()
{
    const PrefsRowPlan layout = plan();
    // Larger text may need a taller row.
    if (int(std::ceil(layout.size.height())) != height())
        updateGeometry();
    if (m_info && layout.info)
        m_info->setGeometry(layout.info->toAlignedRect());
    if (m_control)
        m_control->setGeometry(int(std::lround(layout.control.left())), int(std::lround(layout.control.top())),
                               int(std::lround(layout.control.width())), int(std::lround(layout.control.height())));
}

bool PrefsRow::event(QEvent* event)
{
    // The control's size changed (a longer choice, a new text size).
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void PrefsRow::paintEvent(QPaintEvent*)
{
    const PrefsRowPlan layout = plan();
    QPainter painter(this);
    layout.labelLines.paint(painter, QPointF(0, layout.labelTop), DesignEnvironment::values(this).colors()(QStringLiteral("text1")));
}
