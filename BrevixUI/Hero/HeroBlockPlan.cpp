#include "BrevixUI/Hero/HeroBlockPlan.h"

#include "BrevixUI/Hero/HeroBlockTexts.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Look/UIFont.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace HeroBlock {

namespace {

using Tokens::FontWeight;

// Noto has no bold face in the interface's set; its semibold stands for the design's bold.
constexpr FontWeight bold = FontWeight::semibold;

constexpr double eyebrowTracking = 0.6;
constexpr double sizeRowTracking = -0.4;

Font fixed(double size, double tracking)
{
    return Font{size, FontWeight::semibold, true, tracking, false};
}

Font scaled(double size, FontWeight weight, bool monospacedDigits, double tracking = 0)
{
    return Font{size, weight, monospacedDigits, tracking, true};
}

struct Metrics
{
    double ascent = 0;
    double descent = 0;
    double height() const { return ascent + descent; }
};

// What a plan measures: each font's face, made once for the plan, and the advance of each text.
// Shaping the texts is most of what a plan costs, and from one mode to the next most texts stay
// (the block takes a new mode several times a second while a batch runs): a text the earlier plan
// placed in the same font at the same text size has the advance it was placed with there, which
// measuring it again would give exactly.
class Measure
{
public:
    Measure(double percent, const Plan* earlier) : m_percent(percent)
    {
        if (earlier && earlier->textScalePercent == percent)
            keepRunsOf(*earlier);
    }

    const UIFont& face(const Font& font)
    {
        for (const auto& [kept, face] : m_faces)
            if (kept == font)
                return face;
        return m_faces.emplace_back(font, font.uiFont(m_percent)).second;
    }

    Metrics metrics(const Font& font)
    {
        const UIFont& f = face(font);
        return {f.ascent(), f.descent()};
    }

    double advance(const QString& text, const Font& font)
    {
        for (const Run* run : m_earlierRuns)
            if (run->font == font && run->text == text)
                return run->box.width();
        return face(font).advance(text);
    }

private:
    void keepRunsOf(const Plan& p)
    {
        const auto keep = [this](const QList<Run>& runs) {
            for (const Run& run : runs)
                m_earlierRuns.push_back(&run);
        };
        if (p.eyebrow)
            keep(p.eyebrow->runs);
        keep(p.number.runs);
        if (p.number.tags) {
            for (const Tag& tag : p.number.tags->tags) {
                if (tag.caption)
                    m_earlierRuns.push_back(&*tag.caption);
                m_earlierRuns.push_back(&tag.name);
            }
            if (p.number.tags->arrow)
                m_earlierRuns.push_back(&*p.number.tags->arrow);
        }
        if (p.number.pill)
            m_earlierRuns.push_back(&p.number.pill->text);
        if (p.line)
            keep(p.line->runs);
    }

    double m_percent;
    // A deque: the faces handed out stay where they are as more are made.
    std::deque<std::pair<Font, UIFont>> m_faces;
    std::vector<const Run*> m_earlierRuns;
};

// A text whose line starts at `left` with its baseline at `baselineY`.
Run place(const QString& text, const Font& font, const QColor& ink, double left, double baselineY, Measure& measure)
{
    const Metrics m = measure.metrics(font);
    Run run{text, font, ink, 1, QPointF(left, baselineY), {}};
    run.box = QRectF(left, baselineY - m.ascent, measure.advance(text, font), m.ascent + m.descent);
    return run;
}

// A run made to fit `width`, ending in an ellipsis when it does not.
Run fitted(Run run, double width, Measure& measure)
{
    if (run.box.width() <= width)
        return run;
    const UIFont& face = measure.face(run.font);
    run.text = face.elided(run.text, Qt::ElideRight, std::max(0.0, width));
    run.box.setWidth(face.advance(run.text));
    return run;
}

QRectF united(const QList<Run>& runs)
{
    QRectF all;
    for (const Run& run : runs)
        all = all.isNull() ? run.box : all.united(run.box);
    return all;
}

// Where the words wrap and where a line too long for that is cut, within the block's width less
// its padding; the cut never comes before the wrap.
struct Edges
{
    double wrap = 0;
    double reach = 0;
};

Edges edgesOf(const Inputs& in, double left, double width)
{
    const double full = left + width;
    const double reach = std::min(full, in.words.reach.value_or(full));
    const double wrap = std::min(reach, in.words.wrap.value_or(reach));
    return {wrap, reach};
}

// `parts` joined by `joint` in lines of at most `room`, each as long as fits; a part too long
// alone is a line of its own. A line that breaks ends in `lineEnd`.
QStringList filledLines(const QStringList& parts, const QString& joint, double room, const Font& font, Measure& measure,
                        const QString& lineEnd = {})
{
    QStringList lines{parts.first()};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString longer = lines.last() + joint + parts[i];
        if (measure.advance(longer, font) <= room) {
            lines.last() = longer;
        } else {
            lines.last() += lineEnd;
            lines.append(parts[i]);
        }
    }
    return lines;
}

// The eyebrow wraps at `edges.wrap`: words too long for it break after a " · " (the dot standing
// in for the break), each line as long as fits; the queued eyebrow's dot and its words go under
// the count. A line still too long runs on to `edges.reach` and ends in an ellipsis there.
Eyebrow eyebrow(const Inputs& in, double left, double top, const Edges& edges, Measure& measure)
{
    const Font font = scaled(11, FontWeight::semibold, false, eyebrowTracking);
    const Metrics m = measure.metrics(font);
    const double right = edges.wrap;
    const double room = std::max(0.0, right - left);
    const double reach = std::max(0.0, edges.reach - left);
    Eyebrow row;
    const std::optional<EyebrowHalves> halves = queuedEyebrowHalves(in.mode, in.showsDiagnosis);
    const double rowHeight = halves ? std::max(m.height(), 8.0) : m.height();
    const auto baselineOf = [&](int line) { return top + line * rowHeight + (rowHeight - m.height()) / 2 + m.ascent; };
    int lines = 1;
    if (halves) {
        row.runs.append(fitted(place(halves->before.toUpper(), font, Ink::eyebrow(), left, baselineOf(0), measure), reach,
                               measure));
        double dotLeft = row.runs.last().box.right() + 4;
        const QString after = halves->after.toUpper();
        if (dotLeft + 8 + 4 + measure.advance(after, font) > right) {
            dotLeft = left;
            lines = 2;
        }
        const double lineTop = top + (lines - 1) * rowHeight;
        row.dot = QRectF(dotLeft, lineTop + (rowHeight - 8) / 2, 8, 8);
        row.runs.append(fitted(place(after, font, Ink::eyebrow(), dotLeft + 8 + 4, baselineOf(lines - 1), measure),
                               std::max(0.0, edges.reach - dotLeft - 8 - 4), measure));
    } else {
        const QString separator = QStringLiteral(" \u00b7 ");
        const QStringList kept =
            filledLines(eyebrowText(in.mode, in.showsDiagnosis).toUpper().split(separator), separator, room, font, measure);
        lines = int(kept.size());
        for (int line = 0; line < lines; ++line)
            row.runs.append(fitted(place(kept[line], font, Ink::eyebrow(), left, baselineOf(line), measure), reach, measure));
    }
    row.frame = QRectF(left, top, united(row.runs).right() - left, lines * rowHeight);
    return row;
}

// The tallest ascent and deepest descent among texts that share a baseline.
Metrics rowMetrics(const QList<std::pair<QString, Font>>& texts, Measure& measure)
{
    Metrics row;
    for (const auto& [text, font] : texts) {
        const Metrics m = measure.metrics(font);
        row.ascent = std::max(row.ascent, m.ascent);
        row.descent = std::max(row.descent, m.descent);
    }
    return row;
}

// Texts side by side on one baseline, `gaps[i]` before text i; the row's top at `top`.
QList<Run> baselineRow(const QList<std::pair<QString, Font>>& texts, const QList<QColor>& inks, const QList<double>& gaps,
                       double left, double top, Measure& measure, double* bottom)
{
    const Metrics row = rowMetrics(texts, measure);
    double ascent = row.ascent;
    double descent = row.descent;
    QList<Run> runs;
    double x = left;
    for (int i = 0; i < texts.size(); ++i) {
        x += gaps.value(i);
        runs.append(place(texts[i].first, texts[i].second, inks[i], x, top + ascent, measure));
        x = runs.last().box.right();
    }
    *bottom = top + ascent + descent;
    return runs;
}

FormatTags placeTags(const PictureLine& line, QPointF origin, Measure& measure, const QColor& onMedia)
{
    const Font captionFont = scaled(10, FontWeight::semibold, false, eyebrowTracking);
    const Font nameFont = scaled(13, bold, false, eyebrowTracking);
    const Metrics caption = measure.metrics(captionFont);
    const Metrics name = measure.metrics(nameFont);

    struct Wanted
    {
        std::optional<QString> caption;
        QString name;
        QColor captionInk, nameInk, fill, outline;
    };
    const Wanted output{std::nullopt, line.format, {}, Ink::loud(), onMedia, Opacity::white(0.24)};
    QList<Wanted> wanted;
    bool arrow = false;
    if (!line.originalFormat) {
        wanted = {output};
    } else if (!line.showsOutput) {
        wanted = {{QStringLiteral("Original"), *line.originalFormat, Opacity::white(0.72), Ink::loud(), onMedia,
                   Opacity::white(0.24)}};
    } else {
        wanted = {{QStringLiteral("Original"), *line.originalFormat, Opacity::white(0.6), Opacity::white(0.6),
                   Opacity::black(0.78), Opacity::white(0.12)},
                  output};
        arrow = true;
    }

    double rowHeight = 0;
    for (const Wanted& w : wanted)
        rowHeight = std::max(rowHeight, (w.caption ? caption.height() : 0) + name.height() + 4);
    const Font arrowFont = scaled(13, FontWeight::medium, false);
    const Metrics arrowMetrics = measure.metrics(arrowFont);
    rowHeight = std::max(rowHeight, arrow ? arrowMetrics.height() : 0.0);

    FormatTags tags;
    double x = origin.x();
    for (int i = 0; i < wanted.size(); ++i) {
        const Wanted& w = wanted[i];
        if (i > 0) {
            x += 6;
            const double arrowTop = origin.y() + (rowHeight - arrowMetrics.height()) / 2;
            tags.arrow = place(QStringLiteral("→"), arrowFont, Ink::eyebrow(), x, arrowTop + arrowMetrics.ascent, measure);
            x = tags.arrow->box.right() + 6;
        }
        const double contentHeight = (w.caption ? caption.height() : 0) + name.height();
        double y = origin.y() + (rowHeight - contentHeight) / 2;
        Tag tag;
        if (w.caption) {
            tag.caption = place(w.caption->toUpper(), captionFont, w.captionInk, x + 8, y + caption.ascent, measure);
            y += caption.height();
        }
        tag.name = place(w.name.toUpper(), nameFont, w.nameInk, x + 8, y + name.ascent, measure);
        const double textWidth = std::max(tag.caption ? tag.caption->box.width() : 0.0, tag.name.box.width());
        tag.box = QRectF(x, origin.y(), textWidth + 16, rowHeight);
        tag.fill = w.fill;
        tag.outline = w.outline;
        tags.tags.append(tag);
        x = tag.box.right();
    }
    tags.frame = QRectF(origin, QPointF(x, origin.y() + rowHeight));
    return tags;
}

NumberArea pictureArea(const PictureLine& line, const Inputs& in, double left, double top, Measure& measure)
{
    NumberArea area;
    area.tags = placeTags(line, QPointF(left, top), measure, in.onMedia);
    const double rowTop = area.tags->frame.bottom() + 6;

    const Font sizeFont = fixed(28, sizeRowTracking);
    const bool hasArrow = line.result || line.progress;
    QList<std::pair<QString, Font>> texts{{hasArrow ? line.original + " → " : line.original, sizeFont}};
    QList<QColor> inks{hasArrow ? Ink::body() : Ink::eyebrow()};
    if (line.result) {
        texts.append({*line.result, sizeFont});
        inks.append(Ink::body());
    } else if (line.progress) {
        texts.append({*line.progress, scaled(15, FontWeight::medium, true, sizeRowTracking)});
        inks.append(Ink::eyebrow());
    }

    // The pill sits on the row's baseline: its text's baseline, 2 pt below the pill's top edge.
    const Font pillFont = scaled(22, bold, true, sizeRowTracking);
    const Metrics pillText = measure.metrics(pillFont);
    const Metrics row = rowMetrics(texts, measure);
    double ascent = row.ascent;
    double descent = row.descent;
    if (line.percent) {
        ascent = std::max(ascent, pillText.ascent + 2);
        descent = std::max(descent, pillText.descent + 2);
    }
    const double baselineY = rowTop + ascent;
    double x = left;
    for (int i = 0; i < texts.size(); ++i) {
        area.runs.append(place(texts[i].first, texts[i].second, inks[i], x, baselineY, measure));
        x = area.runs.last().box.right();
    }
    if (line.result && line.isStale)
        area.runs[1].opacity = staleOpacity;

    if (line.percent) {
        const double pillLeft = area.runs.last().box.right() + 8;
        Pill pill;
        pill.text = place(*line.percent, pillFont, BrevixTokens::onMediaChipInk(), pillLeft + 8, baselineY, measure);
        pill.box = QRectF(pillLeft, baselineY - pillText.ascent - 2, pill.text.box.width() + 16, pillText.height() + 4);
        pill.fill = BrevixTokens::onMediaGo();
        pill.opacity = line.isStale ? staleOpacity : 1;
        area.pill = pill;
    }
    QRectF frame = area.tags->frame.united(united(area.runs));
    if (area.pill)
        frame = frame.united(area.pill->box);
    frame.setTop(top);
    frame.setBottom(rowTop + ascent + descent);
    area.frame = frame;
    return area;
}

NumberArea numberArea(const Inputs& in, double left, double top, Measure& measure)
{
    if (const auto* picture = std::get_if<Picture>(&in.mode))
        return pictureArea(picture->line, in, left, top, measure);
    NumberArea area;
    double bottom = top;
    if (const auto* set = std::get_if<Set>(&in.mode)) {
        const Font files = in.compact ? fixed(28, 0) : fixed(72, BrevixTokens::Hero::tracking);
        const Font from = scaled(in.compact ? 11 : 17, FontWeight::regular, false);
        area.runs = baselineRow({{numberText(in.mode), files}, {QStringLiteral("from %1").arg(set->sources), from}},
                                {Ink::loud(), Ink::eyebrow()}, {0, 8}, left, top, measure, &bottom);
    } else {
        Font font = fixed(28, sizeRowTracking);
        if (std::holds_alternative<Saved>(in.mode))
            font = in.compact ? fixed(28, 0) : fixed(72, BrevixTokens::Hero::tracking);
        else if (std::holds_alternative<Working>(in.mode))
            font = fixed(72, BrevixTokens::Hero::tracking);
        else if (std::holds_alternative<NoWin>(in.mode))
            font = fixed(28, 0);
        area.runs = baselineRow({{numberText(in.mode), font}}, {Ink::loud()}, {}, left, top, measure, &bottom);
    }
    area.frame = QRectF(left, top, united(area.runs).right() - left, bottom - top);
    return area;
}

// `text` in lines of at most `room`, each as long as fits: figures ("11.47 MB → 3.20 MB") break
// after an arrow, which ends its line; words between them, a number kept with its unit, so that
// no figure is ever split. A part too long alone is a line of its own.
QStringList brokenLines(const QString& text, double room, const Font& font, Measure& measure)
{
    const QString arrow = QStringLiteral(" \u2192 ");
    const bool figures = text.contains(arrow);
    QStringList parts;
    if (figures) {
        parts = text.trimmed().split(arrow);
    } else {
        for (const QString& word : text.trimmed().split(QLatin1Char(' ')))
            if (!parts.isEmpty() && !parts.last().isEmpty() && parts.last().back().isDigit())
                parts.last() += QLatin1Char(' ') + word;
            else
                parts.append(word);
    }
    // An arrow where a line breaks ends that line.
    return figures ? filledLines(parts, arrow, room, font, measure, arrow.chopped(1))
                   : filledLines(parts, QStringLiteral(" "), room, font, measure);
}

Explanation explanation(const LinePieces& pieces, const Inputs& in, double left, double top, double width,
                        Measure& measure)
{
    const bool nowin = std::holds_alternative<NoWin>(in.mode);
    const Font font = nowin ? scaled(17, FontWeight::regular, false)
                            : scaled(in.compact ? 11 : 17, FontWeight::regular, true);
    double bottom = top;
    QList<std::pair<QString, Font>> texts{{pieces.first, font}};
    QList<QColor> inks{Ink::body()};
    if (!pieces.second.isEmpty()) {
        texts.append({pieces.second, font});
        inks.append(Ink::dim());
    }
    Explanation line;
    line.runs = baselineRow(texts, inks, {}, left, top, measure, &bottom);
    const Edges edges = edgesOf(in, left, width);
    const double right = edges.wrap;
    const double room = std::max(0.0, right - left);
    const double reach = std::max(0.0, edges.reach - left);
    // While working the line stays one line: the file's name is cut first, at the wrap.
    if (std::holds_alternative<Working>(in.mode)) {
        if (line.runs.size() == 2 && line.runs[1].box.right() > right) {
            if (line.runs[0].box.right() >= right)
                line.runs.removeLast();
            else
                line.runs[1] = fitted(line.runs[1], right - line.runs[1].box.left(), measure);
        }
        line.runs[0] = fitted(line.runs[0], reach, measure);
    } else if (united(line.runs).right() > right) {
        // Too long for the wrap: the second piece takes a line of its own, its separator standing
        // in for the break, and a piece still too long breaks further (brokenLines). A line with
        // no break left runs on to the reach and ends in an ellipsis there.
        QString rest = pieces.second;
        if (rest.startsWith(QStringLiteral("\u00b7 ")))
            rest = rest.mid(2);
        QList<std::pair<QString, QColor>> lines;
        for (const QString& text : brokenLines(pieces.first, room, font, measure))
            lines.append({text, Ink::body()});
        if (!rest.isEmpty())
            for (const QString& text : brokenLines(rest, room, font, measure))
                lines.append({text, Ink::dim()});
        line.runs.clear();
        bottom = top;
        for (const auto& [text, ink] : lines)
            line.runs.append(fitted(baselineRow({{text, font}}, {ink}, {}, left, bottom, measure, &bottom).constFirst(),
                                    reach, measure));
    }
    line.frame = QRectF(left, top, united(line.runs).right() - left, bottom - top);
    return line;
}

QList<AccessibleElement> accessibleElements(const Plan& p, const Inputs& in)
{
    using Role = AccessibleElement::Role;
    if (const auto* picture = std::get_if<Picture>(&in.mode))
        return {{Role::text, accessibilityText(picture->line), {}, p.number.frame}};
    QList<AccessibleElement> elements;
    if (p.eyebrow)
        elements.append({Role::text, eyebrowText(in.mode, in.showsDiagnosis), {}, p.eyebrow->frame});
    elements.append({Role::text, spokenNumberText(in.mode), {}, p.number.frame});
    if (p.line) {
        const std::optional<LinePieces> pieces = explanationLine(in.mode);
        elements.append({Role::text, pieces->first + pieces->second, {}, p.line->frame});
    }
    if (p.bar) {
        const Working& working = std::get<Working>(in.mode);
        elements.append({Role::progressBar, progressLabel(), progressValue(working.done, working.count), p.bar->track});
    }
    return elements;
}

}

double Font::pixelSize(double textScalePercent) const
{
    return followsTextSize ? size * textScalePercent / 100 : size;
}

UIFont Font::uiFont(double textScalePercent) const
{
    return UIFont(pixelSize(textScalePercent), weight, monospacedDigits, tracking);
}

namespace Ink {
QColor loud() { return BrevixTokens::OnMediaInk::loud(); }
QColor body() { return BrevixTokens::OnMediaInk::body(); }
QColor eyebrow() { return BrevixTokens::OnMediaInk::eyebrow(); }
QColor dim() { return BrevixTokens::OnMediaInk::dim(); }
}

FormatTags formatTags(const PictureLine& line, QPointF origin, double percent, const QColor& onMedia)
{
    Measure measure(percent, nullptr);
    return placeTags(line, origin, measure, onMedia);
}

QRectF wordsFrame(const Plan& plan)
{
    QRectF words = plan.number.frame;
    const auto add = [&words](const QRectF& part) { words = words.isNull() ? part : part.isNull() ? words : words.united(part); };
    if (plan.eyebrow)
        add(plan.eyebrow->frame.united(plan.eyebrow->dot.value_or(QRectF())));
    if (plan.line)
        add(plan.line->frame);
    if (plan.bar)
        add(plan.bar->track);
    return words;
}

Padding paddingFor(bool compact)
{
    return compact ? Padding{12, 24, 16, 24} : Padding{64, 24, 24, 24};
}

Plan plan(const Inputs& in, const Plan* earlier)
{
    Measure measure(in.textScalePercent, earlier);
    Plan p;
    p.textScalePercent = in.textScalePercent;
    p.padding = paddingFor(in.compact);
    const double left = p.padding.left;
    const double width = std::max(0.0, in.width - p.padding.left - p.padding.right);
    double y = p.padding.top;
    if (!std::holds_alternative<Picture>(in.mode)) {
        p.eyebrow = eyebrow(in, left, y, edgesOf(in, left, width), measure);
        y = p.eyebrow->frame.bottom() + (in.compact ? 2 : 8);
    }
    p.number = numberArea(in, left, y, measure);
    y = p.number.frame.bottom();
    if (const std::optional<LinePieces> pieces = explanationLine(in.mode)) {
        p.line = explanation(*pieces, in, left, y + 4, width, measure);
        y = p.line->frame.bottom();
    }
    if (const auto* working = std::get_if<Working>(&in.mode); working && working->count >= 1) {
        ProgressBar bar;
        bar.track = QRectF(left, y + 12, barWidth, barHeight);
        bar.fraction = std::clamp(double(working->done) / working->count, 0.0, 1.0);
        bar.trackFill = Opacity::white(0.18);
        bar.fill = Ink::loud();
        p.bar = bar;
        y = bar.track.bottom();
    }
    p.height = y + p.padding.bottom;
    p.scrim = {{0, 0.88}, {0.34, 0.78}, {0.62, 0.52}, {1.0, 0}};
    p.accessible = accessibleElements(p, in);
    return p;
}

MovingParts movingParts(const Mode& from, const Mode& to)
{
    const auto* was = std::get_if<Working>(&from);
    const auto* is = std::get_if<Working>(&to);
    if (was && is)
        return {was->percent != is->percent, was->saved != is->saved, was->done != is->done};
    const auto* oldLine = std::get_if<Picture>(&from);
    const auto* newLine = std::get_if<Picture>(&to);
    if (oldLine && newLine && oldLine->line != newLine->line)
        return {true, false, false};
    return {};
}

}
