/*
 * Draws the panel in two layers: paintEvent() lays the ground and the foot's rule on the panel
 * itself, and paintList() draws what scrolls. paintList() takes one Layout and one set of inks and
 * hands them to the part painters from top to bottom with a running y. The parts step down by the
 * same gaps and heights that layout() adds up, so a distance changed here needs the same change
 * there. The animated values, such as the arc's length, the halo and the moves' progress, are only
 * read here, so a repaint can come at any moment of a move.
 */
#include "BrevixUI/ActivityPanel/ActivityPanelLayout.h"

#include "BrevixUI/ActivityPanel/ActivityStyle.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/MeasuringSpinner.h"
#include "BrevixUI/RailControls/RailGhostButton.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace ActivityStyle;

namespace {

// The rule between two parts, across the whole panel.
void rule(QPainter& painter, double y, double width, const QColor& colour)
{
    painter.fillRect(QRectF(0, y, width, 1), colour);
}

// A part's upper-case heading, 12 pt below its top.
void drawHeading(QPainter& painter, double scale, const QColor& colour, double top, const QString& text)
{
    const UIFont heading = styleFont(11, scale, Weight::semibold, false, 0.6);
    painter.setPen(colour);
    drawLine(painter, heading, 16, top + 12, heading.height(), text);
}

}

// The colours are looked up once in paintList() and shared by the parts. They are filled in by
// position there, so the order of these fields matters and a new one has to be added in both
// places.
struct ActivityPanel::Inks
{
    QColor text1;
    QColor text2;
    QColor text3;
    QColor border;
    QColor well;
    QColor danger;
    QColor accent;
};

void ActivityPanel::paintEvent(QPaintEvent*)
{
    // Behind the foot, and the rule over it; the list draws itself above.
    QPainter painter(this);
    painter.fillRect(rect(), ink(this, QStringLiteral("panel")));
    // This takes the first pixel row under the scroll area, which place() keeps free by starting
    // the buttons 1 + 12 lower.
    rule(painter, footTop(), width(), ink(this, QStringLiteral("border")));
}

void ActivityPanel::paintList(QPainter& painter) const
{
    const Layout l = layout();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, l.width, l.total), ink(this, QStringLiteral("panel")));
    const Inks inks{ink(this, QStringLiteral("text1")), ink(this, QStringLiteral("text2")),
                    ink(this, QStringLiteral("text3")), ink(this, QStringLiteral("border")),
                    ink(this, QStringLiteral("well")), ink(this, QStringLiteral("dangerInk")), accentInk(this)};
    double y = 16;
    y = paintHeader(painter, l, inks, y);
    y = paintRing(painter, l, inks, y);
    paintCells(painter, l, inks, y);
    // paintCells() returns no y. The header's height already holds all three parts and the padding
    // under the cells, so y is set from it and not added to.
    y = l.header;
    if (l.compressing > 0) {
        paintCompressing(painter, l, inks, y);
        y += l.compressing;
    }
    if (m_plan.clipboard) {
        paintClipboard(painter, l, inks, y);
        y += l.clipboard;
    }
    // Font and width have to be those layout() measured with, or the text would wrap to another
    // height than the one reserved. The height passed in includes the 12 below the text.
    const auto drawNotice = [&](const ActivityPlan::Notice& notice, double height) {
        painter.setPen(notice.danger ? inks.danger : inks.text3);
        wrapped(styleFont(11, l.scale), notice.text, l.width - 32, &painter, QPointF(16, y));
        y += height;
    };
    if (m_plan.clipboardNotice)
        drawNotice(*m_plan.clipboardNotice, l.clipboardNotice);
    if (m_plan.refusedNotice)
        drawNotice(*m_plan.refusedNotice, l.refusedNotice);
    if (l.recent > 0)
        paintRecent(painter, l, inks, y);
}

// Header: the live dot, the name and the status line.
double ActivityPanel::paintHeader(QPainter& painter, const Layout& l, const Inks& inks, double y) const
{
    const double s = l.scale;
    const QColor dot = m_plan.live ? ink(this, QStringLiteral("success")) : inks.text3;
    // The dot grows with the words beside it.
    const double radius = dotRadius * s;
    const QPointF centre(16 + radius, y + l.headerRow / 2);
    QColor halo = dot;
    halo.setAlphaF(0.22f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    const double haloAround = haloRadius * s * m_halo;
    painter.drawEllipse(centre, haloAround, haloAround);
    painter.setBrush(dot);
    painter.drawEllipse(centre, radius, radius);
    const UIFont title = styleFont(15, s, Weight::semibold);
    painter.setPen(inks.text1);
    const QString name = QStringLiteral("Tessary");
    const double titleLeft = nameLeftAt(s);
    drawLine(painter, title, titleLeft, y, l.headerRow, name);
    const double statusLeft = titleLeft + title.advance(name) + headerGapAt(s);
    const UIFont small = styleFont(11, s);
    // The status gets the room the name leaves, and is measured again once shortened so that its
    // end sits on the right margin.
    const QString status = small.elided(m_plan.status, Qt::ElideRight, l.width - 16 - statusLeft);
    painter.setPen(inks.text2);
    drawLine(painter, small, l.width - 16 - small.advance(status), y, l.headerRow, status);
    return y + (l.headerRow + 8 + 8);
}

// Gives the square that paintRing() draws in, worked out separately from it, so a change to the
// gaps above the ring has to go into both.
QRectF ActivityPanel::ringRect() const
{
    // Under the header's padding, row and gaps (paintHeader).
    const Layout l = layout();
    return QRectF((l.width - l.ring) / 2, 16 + l.headerRow + 8 + 8, l.ring, l.ring);
}

// The ring: a track, the arc clockwise from the top in the accent's save gradient, the figure.
double ActivityPanel::paintRing(QPainter& painter, const Layout& l, const Inks& inks, double y) const
{
    const double s = l.scale;
    const double ringSide = l.ring;
    const QRectF square((l.width - ringSide) / 2, y, ringSide, ringSide);
    // A pen covers half its width on each side of the path, so the circle is drawn in by half the
    // line to keep the stroke inside the square: a line of 10 in a side of 120 leaves a circle of
    // 110.
    const QRectF circle = square.adjusted(ringLine / 2, ringLine / 2, -ringLine / 2, -ringLine / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink(this, QStringLiteral("controlRest")), ringLine, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);
    if (!m_plan.ring.empty) {
        // The floor keeps the arc from vanishing: 0.0001 of a turn rounds to one sixteenth of a
        // degree, which the round caps show as a dot. The gradient has its own, higher floor so
        // that its two ends do not fall together.
        const double shown = std::clamp(m_shown, 0.0001, 1.0);
        const double reach = std::clamp(m_shown, 0.02, 1.0);
        const QList<QColor> stops =
            BrevixTokens::saveGradientStops(DesignEnvironment::values(this).designKitTheme.accent,
                                            BrevixTokens::ButtonState::rest);
        // Qt's conical gradient turns counter-clockwise from three o'clock: starting at the
        // top, its positions are mirrored so the colour runs clockwise along the arc.
        QConicalGradient gradient(circle.center(), 90);
        // At a reach of 0.25 the first colour lies at 1, the top, and the last at 0.75, a quarter
        // turn clockwise. The first colour at 0 and the last one again at 0.7499 serve the round
        // caps, which stick out past both ends of the arc.
        gradient.setColorAt(0, stops.value(0));
        gradient.setColorAt(std::max(0.0, 1 - reach), stops.value(stops.size() - 1));
        gradient.setColorAt(1, stops.value(0));
        if (reach < 1)
            gradient.setColorAt(std::max(0.0, 1 - reach - 0.0001), stops.value(stops.size() - 1));
        QPen arc(QBrush(gradient), ringLine, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock: 90 * 16
        // is the top, and a quarter turn clockwise is -1440.
        painter.drawArc(circle, 90 * 16, -int(std::round(shown * 360 * 16)));
    }
    const UIFont figure = styleFont(22, s, Weight::semibold, true);
    const UIFont caption = styleFont(11, s);
    const double block = figure.height() + 2 + caption.height();
    const double top = y + (ringSide - block) / 2;
    painter.setPen(m_plan.ring.empty ? inks.text3 : inks.accent);
    drawLine(painter, figure, (l.width - figure.advance(m_plan.ring.figure)) / 2, top, figure.height(),
             m_plan.ring.figure);
    painter.setPen(inks.text2);
    const QString captionText = caption.elided(m_plan.ring.caption, Qt::ElideRight, ringSide - 2 * ringLine - 4);
    drawLine(painter, caption, (l.width - caption.advance(captionText)) / 2, top + figure.height() + 2,
             caption.height(), captionText);
    return y + (ringSide + 8 + 8);
}

// Three cells of equal width.
void ActivityPanel::paintCells(QPainter& painter, const Layout& l, const Inks& inks, double y) const
{
    const double s = l.scale;
    // Two margins of 16 and two gaps of 6 come off: a width of 320 gives cells of 92 at 16, 114
    // and 212, the last ending at 304.
    const double cellWidth = (l.width - 32 - 12) / 3.0;
    const UIFont label = styleFont(11, s);
    const UIFont value = styleFont(13, s, Weight::semibold, true);
    const QStringList labels{QStringLiteral("Images"), QStringLiteral("Folders"), QStringLiteral("Best")};
    const QStringList values{m_plan.images, m_plan.folders, m_plan.best};
    for (int i = 0; i < 3; ++i) {
        const QRectF cell(16 + i * (cellWidth + 6), y, cellWidth, l.cell);
        painter.setPen(Qt::NoPen);
        painter.setBrush(inks.well);
        painter.drawRoundedRect(cell, 8, 8);
        painter.setPen(inks.text2);
        drawLine(painter, label, cell.left() + 8, cell.top() + 6, label.height(),
                 label.elided(labels[i], Qt::ElideRight, cellWidth - 16));
        painter.setPen(inks.text1);
        drawLine(painter, value, cell.left() + 8, cell.top() + 6 + label.height() + 1, value.height(),
                 value.elided(values[i], Qt::ElideRight, cellWidth - 16));
    }
}

// Compressing: the spinner's place, the count and the working bar.
void ActivityPanel::paintCompressing(QPainter& painter, const Layout& l, const Inks& inks, double y) const
{
    const double s = l.scale;
    rule(painter, y, l.width, inks.border);
    const ActivityMotion::BlockFrame frame = compressingFrame();
    // Undone at the end of the method, so that the block's clip and fading do not reach the parts
    // painted after it.
    painter.save();
    painter.setClipRect(QRectF(0, y + 1, l.width, frame.height));
    painter.setOpacity(frame.opacity);
    const UIFont line = styleFont(13, s, Weight::medium);
    const double lineHeight = std::max(16.0, line.height());
    // The content rides up by the frame's offset, and place() moves the spinner by the same
    // amount, which keeps the two together.
    const double top = y + 1 + 12 - frame.offset;
    painter.setPen(inks.text1);
    // m_blockText is kept when the plan's own text goes, so a block on its way out still has its
    // words. The spinner to the left is a widget set by place() and is not painted here.
    drawLine(painter, line, 16 + MeasuringSpinner::diameterAt(s) + 8, top, lineHeight, m_blockText);
    const QRectF bar(16, top + lineHeight + 8, l.width - 32, 4);
    QPainterPath capsule;
    capsule.addRoundedRect(bar, 2, 2);
    painter.save();
    painter.setClipPath(capsule);
    painter.fillRect(bar, ink(this, QStringLiteral("controlRest")));
    const double w = bar.width();
    // The runner is 0.3 of the bar wide and travels 1.3 widths: in a bar of 200 its left edge goes
    // from -60 at phase 0 to 200 at phase 1. It is outside the bar at both ends, so the jump back
    // to the start is not seen.
    const QRectF runner(bar.left() + 1.3 * w * m_phase - 0.3 * w, bar.top(), 0.3 * w, bar.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignEnvironment::values(this).colors().brand());
    painter.drawRoundedRect(runner, 2, 2);
    painter.restore();
    painter.restore();
}

// The clipboard's last replacement.
void ActivityPanel::paintClipboard(QPainter& painter, const Layout& l, const Inks& inks, double y) const
{
    // m_plan.clipboard has to be set here; paintList() checks it before calling.
    const double s = l.scale;
    rule(painter, y, l.width, inks.border);
    drawHeading(painter, l.scale, inks.text3, y + 1, QStringLiteral("ON THE CLIPBOARD"));
    const double top = y + 1 + l.heading + 6;
    const UIFont copied = styleFont(13, s);
    const UIFont sizes = styleFont(11, s);
    const UIFont saved = styleFont(11, s, Weight::semibold, true);
    // The same row height by which place() centres m_undo, so the two sums have to stay alike.
    const double rowHeight = l.clipboard - (1 + l.heading + 6 + 12);
    double right = l.width - 16;
    if (m_plan.clipboard->canUndo)
        right -= m_undo->sizeHint().width() + 8;
    const double savedWidth = saved.advance(m_plan.clipboard->savedLabel);
    painter.setPen(inks.accent);
    drawLine(painter, saved, right - savedWidth, top, rowHeight, m_plan.clipboard->savedLabel);
    // With a width of 320, a button of 50 and a label of 40, right is 246, the label starts at 206
    // and the texts get 182. The label is drawn whole; the texts give way, down to no width at
    // all.
    const double textWidth = std::max(0.0, right - savedWidth - 8 - 16);
    const double textTop = top + (rowHeight - copied.height() - sizes.height()) / 2;
    painter.setPen(inks.text1);
    drawLine(painter, copied, 16, textTop, copied.height(),
             copied.elided(QStringLiteral("Copied image"), Qt::ElideRight, textWidth));
    painter.setPen(inks.text2);
    drawLine(painter, sizes, 16, textTop + copied.height(), sizes.height(),
             sizes.elided(m_plan.clipboard->sizes, Qt::ElideRight, textWidth));
}

// The newest results, each where its move has it now, inside the rows' room.
void ActivityPanel::paintRecent(QPainter& painter, const Layout& l, const Inks& inks, double y) const
{
    const double s = l.scale;
    rule(painter, y, l.width, inks.border);
    drawHeading(painter, l.scale, inks.text3, y + 1, QStringLiteral("SINCE LAUNCH"));
    const double rowsTop = y + 1 + l.heading;
    const ActivityMotion::RowsFrame rows = recentFrame();
    painter.save();
    painter.setClipRect(QRectF(0, rowsTop, l.width, rows.height));
    const UIFont name = styleFont(13, s);
    const UIFont source = styleFont(11, s);
    const UIFont percent = styleFont(11, s, Weight::semibold, true);
    const UIFont age = styleFont(11, s, Weight::regular, true);
    for (const ActivityMotion::RowFrame& row : std::as_const(rows.rows)) {
        const ActivityPlan::RecentLine& line = row.line;
        const double top = rowsTop + row.top;
        // Set for each row, since the painter would otherwise keep the fade of the row before.
        painter.setOpacity(row.opacity);
        const double inner = l.recentRow - 12;
        const double side = thumbSideAt(s);
        const QRectF thumb(16, top + 6 + (inner - side) / 2, side, side);
        QPainterPath corner;
        corner.addRoundedRect(thumb, 4, 4);
        const QImage image = m_thumbs.value(line.entry.output);
        painter.setPen(Qt::NoPen);
        // Without a picture the same square is filled with the well colour, so the texts beside it
        // stand where they would with one.
        if (image.isNull()) {
            painter.setBrush(inks.well);
            painter.drawPath(corner);
        } else {
            // Filled and cropped, its proportions kept.
            painter.save();
            // Intersecting keeps the rows' own clip; replacing it would let a moving row's picture
            // show outside the rows' room.
            painter.setClipPath(corner, Qt::IntersectClip);
            // A picture of 400 by 200 in a square of 32 becomes 64 by 32, centred, and the clip
            // takes 16 off each side.
            const QSizeF size = QSizeF(image.size()).scaled(thumb.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(thumb.center().x() - size.width() / 2, thumb.center().y() - size.height() / 2,
                                     size.width(), size.height()),
                              image);
            painter.restore();
        }
        // The age's box, 34 points at 100 %, grows with its text.
        const double ageLeft = l.width - 16 - 34 * s;
        painter.setPen(inks.text2);
        drawLine(painter, age, l.width - 16 - age.advance(line.age), top + 6, inner, line.age);
        const double percentWidth = percent.advance(line.percent);
        painter.setPen(inks.accent);
        // Ends at the age's box and not at the age's text, so the percentages line up from row to
        // row.
        drawLine(painter, percent, ageLeft - 8 - percentWidth, top + 6, inner, line.percent);
        const double textLeft = 16 + side + 8;
        // At a width of 320 and scale 1 the age's box starts at 270; with a percentage of 30 and a
        // thumbnail of 32 the name gets 270 - 8 - 30 - 8 - 56 = 168.
        const double textWidth = std::max(0.0, ageLeft - 8 - percentWidth - 8 - textLeft);
        const double textTop = top + 6 + (inner - name.height() - source.height()) / 2;
        painter.setPen(inks.text1);
        // Shortened in the middle, so that the start of the name and its ending stay readable.
        drawLine(painter, name, textLeft, textTop, name.height(),
                 name.elided(line.entry.name, Qt::ElideMiddle, textWidth));
        painter.setPen(inks.text2);
        drawLine(painter, source, textLeft, textTop + name.height(), source.height(),
                 source.elided(line.entry.source, Qt::ElideMiddle, textWidth));
    }
    painter.restore();
}
