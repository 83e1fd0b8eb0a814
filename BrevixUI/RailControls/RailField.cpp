/*
 * Shows a bound string in a one-line editor and paints the rounded box, border and focus ring
 * around it. Typing goes from the editor through edited to the binding's set; textDidChange
 * carries the bound value the other way. The two do not chase each other, because QLineEdit emits
 * textEdited for the user's edits and not for setText. The height comes from the scaled font, so a
 * text size change sets it again and places the editor anew.
 */
#include "BrevixUI/RailControls/RailField.h"

#include "DesignKit/Controls/FocusRepaint.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/OneLineText.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The placeholder's width when nothing constrains the field, so an empty field still shows it.
constexpr double naturalEditorWidth = 120;

}

RailField::RailField(const QString& name, const QString& placeholder, RailBinding<QString> text,
                     std::optional<double> width, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_name(name), m_store(store), m_text(std::move(text)), m_width(width),
      m_editor(new QLineEdit(this))
{
    DesignKit::requireMainThread("RailField");
    m_editor->setFrame(false);
    m_editor->setPlaceholderText(placeholder);
    m_editor->setAccessibleName(name);
    m_editor->setText(m_text.get ? OneLineText::withoutControls(m_text.get()) : QString());
    setFocusProxy(m_editor);
    // The field paints the ring but the focus sits in the editor, so a focus change there has to
    // repaint this widget.
    FocusRepaint::follow(m_editor, this);
    AppFont::apply(m_editor, textSize, store, Tokens::FontWeight::regular, true);
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(exemption)), store);
    connect(m_editor, &QLineEdit::textEdited, this, &RailField::edited);
    ControlEnvironment::follow(this, [this](const EnvironmentValues& env) {
        const ThemedColor colors = env.colors();
        QPalette palette;
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
            palette.setColor(role, colors(QStringLiteral("text1")));
        palette.setColor(QPalette::PlaceholderText, colors(QStringLiteral("text3")));
        // The editor lies over the whole height of the box, so an opaque background would hide the
        // fill painted beneath it.
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
            palette.setColor(role, Qt::transparent);
        m_editor->setPalette(palette);
        m_editor->setAutoFillBackground(false);
    });
    if (m_width)
        setFixedWidth(int(std::lround(*m_width)));
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(heightForText());
    // Larger text needs a taller field.
    TextScale::follow(this, store, [this] {
        setFixedHeight(heightForText());
        // Qt holds back a hidden widget's resize event until it is shown, so the editor is placed
        // directly here.
        placeEditor();
    });
    placeEditor();
}

int RailField::heightForText() const
{
    const double line = TextScale::appFont(textSize, Tokens::FontWeight::regular, true, m_store).height();
    return std::max(int(fieldHeight), int(std::ceil(line)) + 6);
}

// The text is read back after keep has run, so the binding gets what the editor then holds, not
// the raw input. Without a set, the edit stays in the editor.
void RailField::edited()
{
    OneLineText::keep(m_editor);
    if (m_text.set)
        m_text.set(m_editor->text());
}

void RailField::textDidChange()
{
    // Without a get the field shows empty text.
    const QString text = m_text.get ? OneLineText::withoutControls(m_text.get()) : QString();
    // setText moves the cursor to the end and drops the undo history, so an unchanged value must
    // not be written back while the user types.
    if (m_editor->text() != text)
        m_editor->setText(text);
}

QSize RailField::sizeHint() const
{
    const double width = m_width ? *m_width : naturalEditorWidth + 2 * padding;
    return {int(std::lround(width)), heightForText()};
}

QSize RailField::minimumSizeHint() const
{
    // A field without a set width may shrink until only its side padding is left; the editor's
    // width then reaches zero.
    return m_width ? sizeHint() : QSize(int(2 * padding), heightForText());
}

void RailField::placeEditor()
{
    // The editor is as tall as the field and centres its line itself.
    m_editor->setGeometry(int(padding), 0, std::max(0, width() - int(2 * padding)), heightForText());
}

void RailField::resizeEvent(QResizeEvent*)
{
    placeEditor();
}

void RailField::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    ControlPaint::fillRounded(painter, box, radius, colors(QStringLiteral("fieldSurface")));
    // Drawn after the fill, and the ring after both, so each stays visible on top.
    ControlPaint::strokeInside(painter, box, radius, borderWidth, colors(QStringLiteral("fieldBorder")));
    // The keys are in the field: the design's ring along its edge.
    if (m_editor->hasFocus())
        ControlPaint::focusRing(painter, box, radius, colors.accent());
}
