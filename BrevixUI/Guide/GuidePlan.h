// Where everything of the guide goes, as one column: the standalone window's ("How this works",
// then the sections, then the keyboard table, padded 32 at the sides and top and 40 at the bottom)
// or the features window's Guide tab (8 above, no heading, no side padding). Sections after the
// first and the keyboard table get a divider above them (24 above it, 1 high, 20 below).
//
// Text sizes follow the text scale; paddings, the paragraphs' 7-pt line spacing and the key
// column's least width (76) do not. The key column grows to the widest key cap at the text size in
// use, so no cap runs into its description (Linux key names such as "Ctrl+Shift+S" are wider than
// the 76 the column would otherwise be). Pure; main thread (it measures with the app's fonts).
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

struct ThemedColor;
class QPainter;

namespace Guide {

// A face of the interface font, plain or bold or italic, drawn at its exact size like UIFont.
struct RunFont {
    RunFont(const UIFont& base, bool bold = false, bool italic = false);

    double pixelSize;
    bool bold;
    bool italic;
    QFont loaded;
    int magnification;
    double ascent;
    double descent;

    double advance(const QString& text) const;
    void draw(QPainter& painter, QPointF baseline, const QString& text) const;
};

struct Piece {
    QString text;
    QPointF baseline;
    RunFont font;
    QString colour;
};

struct Paragraph {
    QList<Piece> pieces;
    QList<double> baselines; // one per line
    double height = 0;
};

// `marked` (with GuideInline's marks) wrapped to `width` at the top left `topLeft`, lines
// `lineSpacing` apart (bottom of one to top of the next).
Paragraph layoutParagraph(const QString& marked, const UIFont& font, double width, QPointF topLeft,
                          double lineSpacing, const QString& colour);

struct GuidePlan {
    enum class Frame { window, tab };

    static constexpr double windowWidth = 560;
    static constexpr double windowMinimumHeight = 640;
    static constexpr double sidePadding = 32;
    static constexpr double topPadding = 32;
    static constexpr double bottomPadding = 40;
    static constexpr double headingGap = 24;
    static constexpr double tabTop = 8;
    static constexpr double dividerAbove = 24;
    static constexpr double dividerBelow = 20;
    static constexpr double sectionSpacing = 16;
    static constexpr double titlePadding = -10;
    static constexpr double lineSpacing = 7;
    static constexpr double bulletSpacing = 6;
    static constexpr double bulletIndent = 4;
    static constexpr double bulletBox = 8;
    static constexpr double bulletGap = 8;
    static constexpr double keyboardSpacing = 6;
    static constexpr double keyboardHeadingPadding = 6;
    static constexpr double keyColumnLeast = 76;
    static constexpr double keyGap = 16;
    static constexpr double capHorizontal = 6;
    static constexpr double capVertical = 2;
    static constexpr double capRadius = 4;

    struct SectionMark {
        QString anchor;
        double top = 0;   // the section's title box
        double bottom = 0;
    };

    double width = 0;
    double height = 0;
    QList<Piece> pieces;      // every text
    QList<QRectF> dividers;
    QList<QRectF> caps;       // the key caps' rounded rectangles
    QList<SectionMark> sections;
    double keyboardTop = 0;
    double keyColumn = 0;
    double paragraphSize = 0; // the paragraph text's size in use

    // The top of the section with `anchor`; none when no section has it.
    std::optional<double> sectionTop(const QString& anchor) const;

    static GuidePlan make(Frame frame, double width, double scale);
    void paint(QPainter& painter, const ThemedColor& colours) const;
};

}
