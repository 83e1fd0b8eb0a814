/*
 * Shows an optional message as a symbol with wrapped text beside it, and keeps assistive
 * technology in step with it. Incoming text is first reduced to one plain line, and that cleaned
 * form is what is stored, compared, measured, drawn and announced. Height and painting both go
 * through block(), so the lines that are measured are the lines that are drawn. A change of
 * message or text scale asks for a new layout as well as a repaint.
 */
#include "BrevixUI/WatermarkEditor/EditorProblemLine.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Notices/NoticeAnnouncer.h"
#include "BrevixUI/RailControls/OneLineText.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

namespace {

// One element named by the message; invisible while there is none.
class ProblemLineAccessible : public QAccessibleWidget {
public:
    explicit ProblemLineAccessible(EditorProblemLine* line) : QAccessibleWidget(line, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        const auto* line = static_cast<const EditorProblemLine*>(widget());
        // The name is read from the widget at each query, so no copy here can fall behind the
        // message.
        return t == QAccessible::Name ? line->text().value_or(QString()) : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The widget stays visible in the layout to hold its line open, so the empty state has to
        // be reported separately.
        if (!static_cast<const EditorProblemLine*>(widget())->text())
            s.invisible = true;
        return s;
    }
};

QAccessibleInterface* makeAccessible(QObject* object)
{
    auto* line = qobject_cast<EditorProblemLine*>(object);
    return line ? new ProblemLineAccessible(line) : nullptr;
}

// A message from outside (a library name quoted in it, say) is drawn as one plain line.
std::optional<QString> oneLine(const std::optional<QString>& text)
{
    // An empty string counts as no message, so it is neither drawn nor announced.
    if (!text || text->isEmpty())
        return std::nullopt;
    return OneLineText::withoutControls(*text, OneLineText::Breaks::space);
}

}

EditorProblemLine::EditorProblemLine(std::optional<QString> text, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_text(oneLine(text)), m_store(store)
{
    ControlAccessibility::add("EditorProblemLine", makeAccessible);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        update();
    });
    followAccessibility();
}

void EditorProblemLine::setText(const std::optional<QString>& text, bool announce)
{
    const std::optional<QString> line = oneLine(text);
    // Comparing the cleaned text means that setting the same message again causes no layout and no
    // second announcement.
    if (line == m_text)
        return;
    m_text = line;
    followAccessibility();
    // A sentence of another length takes its own number of lines: the column lays the line out
    // again, or a longer one would keep the shorter one's height and lose its last lines.
    updateGeometry();
    update();
    if (m_text && announce)
        NoticeAnnouncer::announce(this, *m_text);
}

void EditorProblemLine::followAccessibility()
{
    setAccessibleName(m_text.value_or(QString()));
    // Sent after m_text has changed, because ProblemLineAccessible answers a name query from it.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

UIFont EditorProblemLine::font() const
{
    return TextScale::appFont(textSize, Tokens::FontWeight::medium, false, m_store);
}

double EditorProblemLine::lineHeight() const
{
    return std::ceil(font().height());
}

TextBlock EditorProblemLine::block(double width) const
{
    const double glyph = font().pixelSize();
    // The words get the width left by the glyph and the gap: 200 wide at 11 px leaves 200 - 11 - 6
    // = 183. The floor of 1 keeps a very narrow or unsized widget from asking for a zero or
    // negative width.
    return TextBlock::layout(font(), m_text.value_or(QString()), std::max(1.0, width - glyph - spacing), false);
}

QStringList EditorProblemLine::shownLines(double width) const
{
    QStringList lines;
    if (m_text)
        for (const TextBlock::Line& line : block(width).lines)
            lines.append(line.text);
    return lines;
}

int EditorProblemLine::heightForWidth(int width) const
{
    const double words = m_text ? block(width).height : 0;
    return spaceAbove + int(std::ceil(std::max(words, lineHeight())));
}

QSize EditorProblemLine::sizeHint() const
{
    const double glyph = font().pixelSize();
    const double words = m_text ? font().advance(*m_text) + glyph + spacing : 0;
    // The preferred width is that of the unwrapped sentence, but once the widget has a width, the
    // height is worked out for that one.
    return {int(std::ceil(words)), heightForWidth(width() > 0 ? width() : int(std::ceil(words)))};
}

QSize EditorProblemLine::minimumSizeHint() const
{
    // A minimum width of 0 lets a narrow column wrap the sentence instead of being widened by it.
    return {0, spaceAbove + int(lineHeight())};
}

void EditorProblemLine::paintEvent(QPaintEvent*)
{
    if (!m_text)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = DesignEnvironment::values(this).colors()(QStringLiteral("dangerInk"));
    const UIFont words = font();
    const TextBlock lines = block(width());
    // The glyph stands beside the first line, centred on it.
    const double glyph = TextScale::appFont(textSize, Tokens::FontWeight::semibold, false, m_store).pixelSize();
    const double firstBaseline = lines.lines.isEmpty() ? words.ascent() : lines.lines.constFirst().baseline;
    // Baseline less ascent is the top of the first line, and half the height leads to its middle.
    // With baseline and ascent 10 and height 14, that is 6 + 0 + 7 = 13.
    const double middle = spaceAbove + firstBaseline - words.ascent() + words.height() / 2;
    SymbolImage::paint(painter, QString::fromLatin1(symbol), QRectF(0, middle - glyph / 2, glyph, glyph),
                       Tokens::FontWeight::semibold, ink);
    // This left offset has to match what block() took off the width, or the lines would run past
    // the right edge.
    lines.paint(painter, QPointF(words.pixelSize() + spacing, spaceAbove), ink);
}
