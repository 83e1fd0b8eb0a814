/*
 * Builds the popover's widgets and paints its refusal text. Typing goes through the name binding
 * to the owner, and both Save and Return run the owner's onSave, which reports a refusal through
 * setProblem(). ProblemLine wraps that text to the form's inner width and reports the height it
 * needs, so the popover can be resized around it.
 */
#include "BrevixUI/Rail/PresetNamingForm.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "DesignKit/Controls/Button.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The refusal under the name, wrapped to the form's width, in "dangerInk".
class ProblemLine : public QWidget {
public:
    ProblemLine(DefaultsStore& store, QWidget* parent) : QWidget(parent), m_store(store)
    {
        // The height is held to sizeHint(), so the layout neither squeezes nor stretches the
        // wrapped lines.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        // Different text can wrap to a different number of lines, so a repaint alone is not
        // enough.
        updateGeometry();
        update();
    }
    const QString& text() const { return m_text; }
    // The width its lines wrap at: the form's, inside its padding.
    void setLineWidth(int width)
    {
        m_width = width;
        updateGeometry();
    }

    // At least one line is counted, even for empty text. A font height of 13.2 gives ceil(15.2) =
    // 16 per line, so three lines need 48. paintEvent() steps by the same amount, and the two must
    // stay equal or the last line is cut.
    QSize sizeHint() const override { return {m_width, lines(m_width) * int(std::ceil(font().height() + 2))}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = DesignEnvironment::values(this).colors()(QStringLiteral("dangerInk"));
        const double lineHeight = std::ceil(font().height() + 2);
        double y = 0;
        for (const QString& line : wrapped(width())) {
            ControlPaint::textLine(painter, font(), QRectF(0, y, width(), lineHeight), line, ink, false);
            y += lineHeight;
        }
    }

private:
    UIFont font() const { return TextScale::appFont(PresetNamingForm::problemSize, Tokens::FontWeight::regular, false, m_store); }
    int lines(int width) const { return std::max<int>(1, wrapped(width).size()); }

    // Word by word; a word wider than the line is elided rather than split.
    QStringList wrapped(int width) const
    {
        QStringList out;
        QString line;
        for (const QString& word : m_text.split(QLatin1Char(' '))) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // An empty line takes its first word whatever the width, so no blank line is put out
            // before a wide word.
            if (!line.isEmpty() && font().advance(candidate) > width) {
                out.append(line);
                line = word;
            } else
                line = candidate;
        }
        if (!line.isEmpty())
            out.append(font().elided(line, Qt::ElideRight, width));
        return out;
    }

    DefaultsStore& m_store;
    QString m_text;
    // 236 less 16 on both sides gives 204, until setLineWidth() is called.
    int m_width = PresetNamingForm::formWidth - 2 * PresetNamingForm::padding;
};

}

PresetNamingForm::PresetNamingForm(RailBinding<QString> name, std::function<void()> onSave, DefaultsStore& store,
                                   QWidget* parent)
    : RailPopover(formWidth, padding, spacing, parent)
{
    setObjectName(QStringLiteral("rail.preset.naming"));
    auto* title = new RailTextLine(QStringLiteral("New preset"), {15, Tokens::FontWeight::semibold, false, 0},
                                   RailTextLine::Ink::text1, store, this);
    content()->addWidget(title);
    m_field = new RailField(QStringLiteral("New preset name"), QStringLiteral("Portfolio JPEG"), std::move(name),
                            std::nullopt, store, this);
    content()->addWidget(m_field);
    m_problem = new ProblemLine(store, this);
    m_problem->setObjectName(QStringLiteral("rail.preset.problem"));
    m_problem->hide();
    content()->addWidget(m_problem);

    auto* row = new QHBoxLayout;
    row->setSpacing(rowSpacing);
    m_cancel = new DKButton(QStringLiteral("Cancel"), DKButton::Kind::quiet, DKButton::Size::compact, [this] { close(); }, this);
    // onSave is copied here and again for Return below, so it must not be moved into the button.
    m_save = new DKButton(QStringLiteral("Save"), DKButton::Kind::primary, DKButton::Size::compact, onSave, this);
    Tip::attach(m_cancel, TipContent::exempt(QStringLiteral("the button says what it does, in words")), store);
    Tip::attach(m_save, TipContent::exempt(QStringLiteral("the button says what it does, in words")), store);
    row->addWidget(m_cancel);
    row->addStretch(1);
    row->addWidget(m_save);
    content()->addLayout(row);

    // Return in the field is the form's default action.
    connect(m_field->editor(), &QLineEdit::returnPressed, this, [onSave] { onSave(); });
    setFocusProxy(m_field->editor());
    followTextSize(formWidth, {m_cancel, m_save}, rowSpacing, store, [this](int inner) {
        m_field->setFixedWidth(inner);
        static_cast<ProblemLine*>(m_problem)->setLineWidth(inner);
    });
}

// No problem empties and hides the line, which then takes no room in the layout; adjustSize()
// grows or shrinks the popover to match.
void PresetNamingForm::setProblem(const std::optional<QString>& problem)
{
    // The cast holds because the constructor puts a ProblemLine in m_problem; the header declares
    // a plain QWidget since the type is local to this file.
    auto* line = static_cast<ProblemLine*>(m_problem);
    line->setText(problem.value_or(QString()));
    line->setVisible(problem.has_value());
    adjustSize();
}

// The new text is not passed in, so the owner must have changed it before this call.
void PresetNamingForm::nameDidChange()
{
    m_field->textDidChange();
}
