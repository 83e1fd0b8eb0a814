/*
 * Lays out and paints a value with an optional quiet note on a single line, dropping, shrinking or
 * cutting them as the room narrows. The decisions are made in planRailValue, which works from
 * fonts, words and a width alone; the widget calls it with its own width to paint and with a huge
 * width for its size hint. Painting then rebuilds both fonts at the plan's scale, so the plan's
 * positions hold for what is drawn.
 */
#include "BrevixUI/SettingsRail/RailValue.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QString noteText(const std::optional<QString>& note)
{
    return note ? QStringLiteral("· ") + *note : QString();
}

UIFont scaled(const UIFont& font, Tokens::FontWeight weight, double scale)
{
    return UIFont(font.pixelSize() * scale, weight, true);
}

}

RailValuePlan planRailValue(const UIFont& valueFont, const UIFont& noteFont, const QString& text,
                            const std::optional<QString>& note, double width)
{
    RailValuePlan plan;
    plan.text = text;
    plan.note = noteText(note);
    const double valueAdvance = valueFont.advance(text);
    const double noteAdvance = note ? noteFont.advance(plan.note) : 0;
    const double natural = valueAdvance + (note ? RailValuePlan::spacing + noteAdvance : 0);
    // A negative width counts as no room, so the scale and the rooms below never start from a
    // negative number.
    width = std::max(0.0, width);
    // With a value 60 wide and a note 30 wide the line needs 60 + 4 + 30 = 94. In a room of 80 the
    // value alone fits, so the note is dropped and the value stays at scale 1 with a width of 60.
    if (note && natural > width && valueAdvance <= width) {
        // The quiet note gives way before the value would be drawn smaller.
        plan.note.clear();
        plan.textWidth = valueAdvance;
        plan.width = valueAdvance;
        return plan;
    }
    // Reached when the whole line fits, when there is no note, or when the value alone is too
    // wide. A lone value of 60 in a room of 45 gets scale 0.75; in a room of 20 it stops at 0.5,
    // is still 30 wide and has to be cut below.
    plan.scale = natural <= width || natural <= 0 ? 1 : std::max(RailValuePlan::smallestScale, width / natural);
    plan.textWidth = valueAdvance * plan.scale;
    const double gap = note ? RailValuePlan::spacing * plan.scale : 0;
    double noteWidth = noteAdvance * plan.scale;
    // The small tolerance keeps rounding from cutting a line that was just scaled to fill the
    // width exactly.
    if (plan.textWidth + gap + noteWidth > width + 1e-6) {
        // Even at half size the line is too wide: the note gives way first, then the value.
        const UIFont smallValue(valueFont.pixelSize() * plan.scale, Tokens::FontWeight::medium, true);
        const UIFont smallNote(noteFont.pixelSize() * plan.scale, Tokens::FontWeight::regular, false);
        if (note) {
            // The value of 60 with its note of 30 in a room of 40 is at half size 30 + 2 + 15 = 47
            // wide, which leaves the note 40 - 30 - 2 = 8 to be cut to.
            const double noteRoom = std::max(0.0, width - plan.textWidth - gap);
            plan.note = smallNote.elided(plan.note, Qt::ElideRight, noteRoom);
            noteWidth = plan.note.isEmpty() ? 0 : smallNote.advance(plan.note);
        }
        if (plan.textWidth + gap + noteWidth > width + 1e-6) {
            plan.note.clear();
            noteWidth = 0;
            plan.text = smallValue.elided(text, Qt::ElideRight, width);
            // The cut text is measured again, since its width no longer follows from the full
            // text's advance.
            plan.textWidth = plan.text.isEmpty() ? 0 : smallValue.advance(plan.text);
        }
    }
    // The gap counts only while a note is left; otherwise the line would be reported wider than it
    // is drawn.
    plan.noteX = plan.textWidth + (plan.note.isEmpty() ? 0 : gap);
    plan.width = plan.noteX + noteWidth;
    return plan;
}

RailValue::RailValue(const QString& text, std::optional<QString> note, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_text(text), m_note(std::move(note)), m_store(store)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_note ? m_text + QLatin1Char(' ') + noteText(m_note) : m_text);
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        update();
    });
}

void RailValue::setValue(const QString& text, std::optional<QString> note)
{
    // Setting the same value and note again costs neither a layout pass nor a repaint.
    if (text == m_text && note == m_note)
        return;
    m_text = text;
    m_note = std::move(note);
    setAccessibleName(m_note ? m_text + QLatin1Char(' ') + noteText(m_note) : m_text);
    updateGeometry();
    update();
}

UIFont RailValue::valueFont(double scale) const
{
    return scaled(TextScale::appFont(RailValuePlan::valueSize, Tokens::FontWeight::medium, true, m_store),
                  Tokens::FontWeight::medium, scale);
}

UIFont RailValue::noteFont(double scale) const
{
    const UIFont full = TextScale::appFont(RailValuePlan::valueSize, Tokens::FontWeight::regular, false, m_store);
    return UIFont(full.pixelSize() * scale, Tokens::FontWeight::regular, false);
}

RailValuePlan RailValue::plan() const
{
    return planRailValue(valueFont(), noteFont(), m_text, m_note, width());
}

QSize RailValue::sizeHint() const
{
    // The room is practically endless, so the hint is the full-size line with its note, whatever
    // the current width.
    const RailValuePlan natural = planRailValue(valueFont(), noteFont(), m_text, m_note, 1e9);
    return {int(std::ceil(natural.width)), int(std::ceil(valueFont().height()))};
}

QSize RailValue::minimumSizeHint() const
{
    // Half size is as small as it draws before shortening; the row may still squeeze it further.
    return {0, int(std::ceil(valueFont().height()))};
}

void RailValue::paintEvent(QPaintEvent*)
{
    const RailValuePlan layout = plan();
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const UIFont value = valueFont(layout.scale);
    const UIFont note = noteFont(layout.scale);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Both runs share one baseline, centred as the full-size value would be.
    const UIFont full = valueFont();
    // The baseline comes from the full-size font, so a shrunken line does not move up or down. In
    // a height of 20, a font 18 high with an ascent of 14 puts it at 1 + 14 = 15.
    const double baseline = (height() - full.height()) / 2 + full.ascent();
    painter.setPen(colors(QStringLiteral("text1")));
    value.draw(painter, QPointF(0, baseline), layout.text);
    if (!layout.note.isEmpty()) {
        painter.setPen(colors(RailInkSurface::quietInkToken(RailInkSurface::of(this))));
        note.draw(painter, QPointF(layout.noteX, baseline), layout.note);
    }
}
