/*
 * Lays out and paints a labelled box around a row of stock widgets. One plan, rebuilt on demand
 * from the current size, focus, texts and environment, serves the painting, the row's placement
 * and the size hints, so the three agree. Setters store their value and then refresh what depends
 * on it. A subclass fills the row and hands over its editor through setEditor, which ties focus,
 * environment changes and accessible texts to that editor.
 */
#include "DesignKit/Controls/FieldFrame.h"

#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Controls/FocusRepaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {
constexpr double rowGap = 8;
constexpr double multilineEditorHeight = 68;
}

DKFieldFrame::DKFieldFrame(const QString& label, bool multiline, QWidget* parent)
    : QWidget(parent), m_label(label), m_multiline(multiline), m_content(new QWidget(this)),
      m_row(new QHBoxLayout(m_content))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(int(rowGap));
    // Fixed keeps a single-line field at its hinted height; Preferred lets a layout stretch a
    // multi-line one, whose extra height planFor gives to the editor.
    setSizePolicy(QSizePolicy::Expanding, multiline ? QSizePolicy::Preferred : QSizePolicy::Fixed);
}

void DKFieldFrame::setEditor(QWidget* editor)
{
    m_editor = editor;
    setFocusProxy(editor);
    // The frame paints the border, not the editor, so the editor's focus changes must repaint the
    // frame.
    FocusRepaint::follow(editor, this);
    if (m_multiline)
        editor->setMinimumHeight(int(multilineEditorHeight));
    ControlEnvironment::follow(this, [this](const EnvironmentValues& env) {
        // Fonts come first: they can change the row's size hint, which placeContent then reads.
        applyEnvironment(env);
        placeContent();
    });
    describe();
}

void DKFieldFrame::tint(QWidget* widget, const QColor& text, const QColor& placeholder)
{
    QPalette palette;
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        palette.setColor(role, text);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        palette.setColor(role, Qt::transparent);
    widget->setPalette(palette);
    widget->setAutoFillBackground(false);
}

void DKFieldFrame::setLabel(const QString& label)
{
    m_label = label;
    describe();
    update();
}

void DKFieldFrame::setHint(std::optional<QString> hint)
{
    m_hint = std::move(hint);
    belowChanged();
}

void DKFieldFrame::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    belowChanged();
}

// The line below, the border and the editor's description follow the hint and the error.
void DKFieldFrame::belowChanged()
{
    describe();
    // A line below adds its height and gap to the size hint, so the parent layout has to ask
    // again.
    updateGeometry();
    placeContent();
    update();
}

void DKFieldFrame::describe()
{
    // The hint and error may be set before there is an editor, as in a subclass constructor;
    // setEditor calls this again at its end.
    if (!m_editor)
        return;
    m_editor->setAccessibleName(m_label);
    m_editor->setAccessibleDescription(m_error ? *m_error : m_hint.value_or(QString()));
}

bool DKFieldFrame::isFocused() const
{
    return m_editor && m_editor->hasFocus();
}

FieldFramePlan DKFieldFrame::planFor(double width, double height) const
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    QSizeF content = m_content->sizeHint();
    if (m_multiline) {
        content.setHeight(multilineEditorHeight);
        // A multi-line field given more room than it needs gives it to the editor.
        const double natural = planFieldFrame(env, isFocused(), m_hint, m_error, content, true, width).naturalSize.height();
        // With a caption line of 16 and nothing below, natural is 16 + 4 + 84 = 104; at height 150
        // the editor gets 68 + 46 = 114, and the plan fills 150.
        if (height > natural)
            content.setHeight(multilineEditorHeight + height - natural);
    }
    return planFieldFrame(env, isFocused(), m_hint, m_error, content, m_multiline, width);
}

FieldFramePlan DKFieldFrame::plan() const
{
    return planFor(width(), height());
}

QSize DKFieldFrame::sizeHint() const
{
    // Height 0 never exceeds the natural height, so no stretch enters the hint; the natural width
    // comes from the row, not from the width passed.
    const QSizeF natural = planFor(0, 0).naturalSize;
    return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
}

QSize DKFieldFrame::minimumSizeHint() const
{
    return {int(2 * FieldFramePlan::sidePadding) + m_content->minimumSizeHint().width(), sizeHint().height()};
}

void DKFieldFrame::placeContent()
{
    const FieldFramePlan layout = plan();
    m_content->setGeometry(layout.contentBox.toRect());
}

void DKFieldFrame::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const FieldFramePlan layout = plan();
    QPainter painter(this);
    ControlPaint::textLine(painter, layout.captionFont, layout.labelBox, m_label, colors(QStringLiteral("text2")), false);
    ControlPaint::fillRounded(painter, layout.box, FieldFramePlan::radius, colors(QStringLiteral("well")));
    ControlPaint::strokeInside(painter, layout.box, FieldFramePlan::radius, layout.borderWidth,
                               fieldBorderColor(colors, layout.border));
    if (layout.below)
        ControlPaint::textLine(painter, layout.captionFont, layout.belowBox, *layout.below, colors(layout.belowToken),
                               false);
}

void DKFieldFrame::resizeEvent(QResizeEvent*)
{
    placeContent();
}

bool DKFieldFrame::event(QEvent* event)
{
    // The row's widgets changed their size hints.
    if (event->type() == QEvent::LayoutRequest) {
        // The row's container is placed by hand, not by a layout of the frame, so the new hint
        // must be passed on here.
        updateGeometry();
        placeContent();
    }
    return QWidget::event(event);
}
