/*
 * Stacks the name field over its problem line and lays a red frame on the field while there is a
 * problem. Typing goes through the binding into the model, and the model's name comes back through
 * apply. The frame is a child of the field outside any layout here, so an event filter on the
 * field keeps it at the field's size.
 */
#include "BrevixUI/WatermarkEditor/WatermarkNameField.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/WatermarkEditor/EditorProblemLine.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/ViewPattern/FieldEcho.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The red line inside the field's border while the name is refused.
class DangerOutline : public QWidget {
public:
    explicit DangerOutline(QWidget* parent) : QWidget(parent)
    {
        // The outline covers the whole field, so without this it would take the clicks meant for
        // the editor under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("editor.watermark.name.outline"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the path moves in by half the width, 1 for a 2 px line,
        // to keep the whole line inside the widget. The radius shrinks with it, from 8 to 7, which
        // leaves the outer edge at 8.
        const double half = WatermarkNameField::outlineWidth / 2;
        painter.setPen(QPen(DesignEnvironment::values(this).colors()(QStringLiteral("dangerInk")),
                            WatermarkNameField::outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), WatermarkNameField::outlineRadius - half,
                                WatermarkNameField::outlineRadius - half);
    }
};

}

WatermarkNameField::WatermarkNameField(AppModel& model, PlanRefresh* refresh, QWidget* parent) : QWidget(parent)
{
    RailBinding<QString> name{[&model] {
                                  return model.editingWatermark()
                                          ? model.editingWatermark()->name
                                          : QString();
                              },
                              [&model](const QString& text) { model.watermarkEditing().setEditingName(text); }};
    m_field = new RailField(QStringLiteral("Watermark name"), QStringLiteral("Name"), std::move(name), std::nullopt,
                            model.defaults(), this);
    m_field->setObjectName(QStringLiteral("editor.watermark.name"));
    FieldEcho::refreshOnFocusOut(m_field->editor(), refresh);
    m_outline = new DangerOutline(m_field);
    m_outline->hide();
    // The outline must exist by now, since the filter uses it unchecked. Installing before the
    // field joins the layout catches the resize that layout brings.
    m_field->installEventFilter(this);
    m_line = new EditorProblemLine(std::nullopt, model.defaults(), this);
    m_line->setObjectName(QStringLiteral("editor.watermark.name.problem"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_field);
    column->addWidget(m_line);
}

// The name serves for the comparison only and is not passed on to the write. When the texts are
// equal the editor is left alone, cursor included.
void WatermarkNameField::apply(const QString& name, const std::optional<QString>& problem, bool announce)
{
    if (m_field->editor()->text() != name)
        FieldEcho::writeUnlessEditing(m_field->editor(), [this] { m_field->textDidChange(); });
    m_outline->setVisible(problem.has_value());
    // Keeps the outline above the field's other children, which could otherwise cover it.
    m_outline->raise();
    m_line->setText(problem, announce);
}

// Qt has already given the field its new size when this event arrives, so rect() is current. The
// base call returns false, so the field still handles its own resize.
bool WatermarkNameField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::Resize)
        m_outline->setGeometry(m_field->rect());
    return QWidget::eventFilter(watched, event);
}
