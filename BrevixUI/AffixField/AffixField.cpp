/*
 * Joins a real line edit, present only when there is a text binding, with an example and count
 * painted by the widget itself. Sizing, editor placement and painting each compute a fresh plan
 * from the stored example and the current fonts, so no layout is kept that could go stale. Typing
 * goes from the editor to the binding, and textDidChange() brings the caller's text back the other
 * way.
 */
#include "BrevixUI/AffixField/AffixField.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/OneLineText.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QLineEdit>
#include <QPainter>

#include <cmath>

AffixField::AffixField(std::optional<RailBinding<QString>> text, std::optional<QString> source,
                       std::optional<QString> result, qint64 count, std::optional<QString> note, DefaultsStore& store,
                       QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_source(std::move(source)), m_result(std::move(result)),
      m_count(count), m_note(std::move(note)), m_store(store)
{
    // Checked in the body, so the QWidget base and the members are already built by then.
    DesignKit::requireMainThread("AffixField");
    // Given its width before the views beside it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHorizontalStretch(1);
    setSizePolicy(policy);
    setFixedHeight(int(AffixFieldPlan::height));
    if (m_text) {
        m_editor = new QLineEdit(this);
        m_editor->setFrame(false);
        m_editor->setAccessibleName(QStringLiteral("Text to add"));
        setFocusProxy(m_editor);
        AppFont::apply(m_editor, AffixFieldPlan::textSize, store, Tokens::FontWeight::regular, true);
        Tip::attach(m_editor, TipContent::exempt(QString::fromLatin1(fieldExemption)), store);
        // textEdited fires for the user's edits but not for setText(), so text brought in by
        // textDidChange() is not written back to the binding. The line is tidied before it is
        // read, so the binding gets what the field then holds.
        connect(m_editor, &QLineEdit::textEdited, this, [this] {
            OneLineText::keep(m_editor);
            if (m_text->set)
                m_text->set(m_editor->text());
        });
        textDidChange();
    }
    // Only the editor needs its palette set here, since paintEvent() looks its colours up at each
    // paint. Base and Window are transparent so that the painted box shows through the editor.
    ControlEnvironment::follow(this, [this](const EnvironmentValues& env) {
        if (!m_editor)
            return;
        QPalette palette;
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
            palette.setColor(role, env.colors()(QStringLiteral("text1")));
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
            palette.setColor(role, Qt::transparent);
        m_editor->setPalette(palette);
        m_editor->setAutoFillBackground(false);
    });
    // The hints are measured with scaled fonts, so a new text scale needs a new layout pass as
    // well as a repaint.
    connect(&TextScale::notifier(), &TextScale::Notifier::overrideChanged, this, [this] {
        updateGeometry();
        update();
    });
}

void AffixField::setExample(std::optional<QString> source, std::optional<QString> result, qint64 count,
                            std::optional<QString> note)
{
    m_source = std::move(source);
    m_result = std::move(result);
    m_count = count;
    m_note = std::move(note);
    // Longer names or a longer count change both size hints, so the parent layout is told before
    // the repaint.
    updateGeometry();
    update();
}

void AffixField::textDidChange()
{
    // An editor exists only when m_text is engaged, so testing it first makes the dereference
    // valid. A binding without a getter leaves the field as it is.
    if (!m_editor || !m_text->get)
        return;
    const QString text = OneLineText::withoutControls(m_text->get());
    // Setting equal text would still move the cursor to the end and clear the undo history, which
    // would disturb the user while typing. The comparison uses the text without control
    // characters, the form the field would show.
    if (m_editor->text() != text)
        m_editor->setText(text);
}

AffixFieldFonts AffixField::fonts() const
{
    const double size = AffixFieldPlan::textSize;
    return {TextScale::appFont(size, Tokens::FontWeight::regular, false, m_store),
            TextScale::appFont(size, Tokens::FontWeight::semibold, false, m_store),
            TextScale::appFont(size, Tokens::FontWeight::regular, true, m_store)};
}

AffixFieldPlan AffixField::planFor(double width) const
{
    return planAffixField(m_editor != nullptr, m_source, m_result, m_count, m_note, fonts(), width);
}

QSize AffixField::sizeHint() const
{
    // The ideal width does not depend on the width offered, so planning at the maximum is only a
    // convenient choice. Rounding up keeps a fraction from being lost, which could make the full
    // example miss its fit.
    return {int(std::ceil(planFor(AffixFieldPlan::maximumWidth).idealWidth)), int(AffixFieldPlan::height)};
}

QSize AffixField::minimumSizeHint() const
{
    // The count's width is the same at any offered width, so a plan for 0 can supply it. With an
    // editor and a count 45 wide the least is 104 + 1 + 16 + 45 = 166; the example gets no room
    // because it may be left out.
    const AffixFieldPlan layout = planFor(0);
    const double least = (m_editor ? AffixFieldPlan::fieldWidth + AffixFieldPlan::dividerWidth : 0)
        + 2 * AffixFieldPlan::padding + layout.countBox.width();
    return {int(std::ceil(least)), int(AffixFieldPlan::height)};
}

void AffixField::placeEditor()
{
    if (!m_editor)
        return;
    // The plan has a field exactly when there is an editor, so the early return guards this
    // dereference. The editor spans x 8 to 96 inside the 104-wide field.
    const QRectF field = *plan().field;
    const double padding = AffixFieldPlan::padding;
    m_editor->setGeometry(QRectF(field.left() + padding, 0, field.width() - 2 * padding, field.height()).toRect());
}

void AffixField::resizeEvent(QResizeEvent*)
{
    placeEditor();
}

void AffixField::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const AffixFieldPlan layout = plan();
    const AffixFieldFonts faces = fonts();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ControlPaint::fillRounded(painter, layout.box, AffixFieldPlan::radius, colors(QStringLiteral("fieldSurface")));
    const QColor border = colors(QStringLiteral("fieldBorder"));
    if (layout.divider)
        painter.fillRect(*layout.divider, border);
    // Text is clipped to the box because the count is placed from the right end and can reach past
    // the left edge when the widget is very narrow. Each text box gets one extra point on the
    // right beyond its measured advance.
    painter.save();
    painter.setClipRect(layout.box);
    const QColor quiet = colors(QStringLiteral("text3"));
    if (layout.sourceBox)
        ControlPaint::textLine(painter, faces.source, layout.sourceBox->adjusted(0, 0, 1, 0), layout.sourceText, quiet,
                               false);
    if (layout.resultBox)
        ControlPaint::textLine(painter, faces.result, layout.resultBox->adjusted(0, 0, 1, 0), layout.resultText,
                               colors(QStringLiteral("text1")), false);
    ControlPaint::textLine(painter, faces.count, layout.countBox.adjusted(0, 0, 1, 0), layout.countText, quiet, false);
    painter.restore();
    // Stroked last and outside the clip, so the border lies over the surface, the divider's ends
    // and the text.
    ControlPaint::strokeInside(painter, layout.box, AffixFieldPlan::radius, AffixFieldPlan::borderWidth, border);
}
