/*
 * Paints a row's text column and keeps an optional child widget placed beside it, both from one
 * layout computed by planRow. The plan is not stored: painting, placing and sizing each work it
 * out again from the environment, the texts and the child's present geometry. A change of text, a
 * resize or a layout request from the child leads to placeTrailing, which alone moves the child,
 * while paintEvent draws only the text.
 */
#include "DesignKit/Controls/Row.h"

#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <cmath>

DKRow::DKRow(const QString& label, std::optional<QString> detail, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_label(label), m_detail(std::move(detail)), m_trailing(trailing)
{
    if (m_trailing) {
        // setParent hides a widget, so it has to be shown again explicitly.
        m_trailing->setParent(this);
        m_trailing->show();
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ControlEnvironment::follow(this);
}

void DKRow::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    updateGeometry();
    placeTrailing();
    update();
}

void DKRow::setDetail(std::optional<QString> detail)
{
    if (detail == m_detail)
        return;
    m_detail = std::move(detail);
    updateGeometry();
    placeTrailing();
    update();
}

std::optional<RowTrailing> DKRow::trailingGeometry() const
{
    // A hidden child counts as absent and gives its room back to the text. isHidden is asked
    // rather than isVisible, because a child of a row not yet on screen is not visible but still
    // needs its place.
    if (!m_trailing || m_trailing->isHidden())
        return std::nullopt;
    const QSize size = m_trailing->sizeHint().expandedTo(m_trailing->minimumSize()).expandedTo(QSize(0, 0));
    RowTrailing geometry{QSizeF(size), 0};
    const QVariant stated = m_trailing->property("firstBaseline");
    if (stated.isValid()) {
        geometry.firstBaseline = stated.toDouble();
    } else if (qobject_cast<QLabel*>(m_trailing) || qobject_cast<QAbstractButton*>(m_trailing)) {
        const QFontMetricsF metrics(m_trailing->font());
        // Height 30 with a font 16 high and an ascent of 12 gives 7 + 12 = 19.
        geometry.firstBaseline = (size.height() - metrics.height()) / 2 + metrics.ascent();
    } else {
        // No text: its middle on the middle of the label's line.
        const TextColumn column(DesignEnvironment::values(this).metrics(), m_label, std::nullopt);
        geometry.firstBaseline = size.height() / 2 + column.firstBaseline() - column.labelFont.height() / 2;
    }
    return geometry;
}

RowPlan DKRow::plan() const
{
    return planRow(DesignEnvironment::values(this), m_label, m_detail, trailingGeometry(), width());
}

QSize DKRow::sizeHint() const
{
    // The natural size does not depend on the width, so 0 serves here.
    const QSizeF natural = planRow(DesignEnvironment::values(this), m_label, m_detail, trailingGeometry(), 0).naturalSize;
    return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
}

QSize DKRow::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void DKRow::placeTrailing()
{
    if (!m_trailing)
        return;
    const RowPlan layout = plan();
    if (layout.trailing)
        m_trailing->setGeometry(layout.trailing->toAlignedRect());
}

void DKRow::paintEvent(QPaintEvent*)
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    const ThemedColor colors = env.colors();
    const RowPlan layout = plan();
    QPainter painter(this);
    layout.column.paint(painter, layout.columnTopLeft, layout.columnWidth, colors(QStringLiteral("text1")),
                        colors(QStringLiteral("text2")));
}

void DKRow::resizeEvent(QResizeEvent*)
{
    placeTrailing();
}

bool DKRow::event(QEvent* event)
{
    // The row has no QLayout, so it must answer its child's geometry changes itself.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeTrailing();
    }
    return QWidget::event(event);
}
