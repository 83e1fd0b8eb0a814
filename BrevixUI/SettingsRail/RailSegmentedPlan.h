// Where a segmented choice draws what. Segments sit 2 apart inside 2 of padding on a track of
// radius 8; each is at least 30 high and as tall as its word's line. Hugging, a segment is its
// word plus 12 each side and the track hugs the segments; stretched, the segments share the
// width equally; a word may fill its segment at 100 %, and above it keeps clear at either end in
// step with what the words grew (12 at 200 %, a hugging word's room), so that a word never runs
// into its neighbour or the selected plate beside it at a larger text size
// (the room gives way only where keeping it would shrink the words below 11 of their 13 points);
// when a word is too wide for its room, every
// word of the control shrinks alike (to half its size at most), then the words still too wide
// are cut with "…" (never wrapped): one control, one text size. The selected word and, otherwise, the hovered one are "text1",
// the rest "text2"; only the selected segment gets the raised plate. Pure.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

struct RailSegmentFace
{
    QRectF rect;
    QString text;      // the word as drawn: whole, or cut to fit
    UIFont font;       // the word's font, shrunk when it had to
    QString textToken; // "text1" or "text2"
    bool plate = false;
};

struct RailSegmentedPlan
{
    static constexpr double padding = 2;      // around the segments
    static constexpr double gap = 2;          // between segments
    static constexpr double minimumHeight = 30;
    static constexpr double hugPadding = 12;  // each side of a hugging word
    static constexpr double stretchedRoom = 12; // each side of a stretched word, at 200 %
    static constexpr double trackRadius = 8;
    static constexpr double plateRadius = 4;
    static constexpr double wordSize = 13;    // at 100 %, medium
    static constexpr double smallestScale = 0.5;
    static constexpr double leastWordScale = 11.0 / 13.0; // where a stretched word's room gives way

    QRectF track;
    QList<RailSegmentFace> segments;
    QSizeF idealSize;
};

// The room each side of a stretched segment's word in `font` (the word font at the text scale):
// none at the 13-point word, then in step with what the word grew (12 at twice its size), since
// the segments' 2-point gap does not grow with it.
double stretchedWordRoom(const UIFont& font);

// `font` is the word font already scaled by the text scale; `width` is what a stretched control
// is given (a hugging one keeps its ideal width).
RailSegmentedPlan planRailSegmented(const QStringList& words, const UIFont& font, std::optional<qsizetype> selected,
                                    std::optional<qsizetype> hovered, bool hugsContent, double width);

// The word in a box `available` wide: shrunk to fit, to `smallestScale` of its size at most, then
// cut with "…"; the font and text to draw.
std::pair<UIFont, QString> fitWord(const QString& word, const UIFont& font, double available);
