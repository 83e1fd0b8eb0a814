// What one list row shows and where: the row line (tick box, thumbnail, status mark and name,
// Original, Compressed, Saved and Status) and, for a picture written to two or more files, one
// indented line per output under it. Pure: the widget (QueueRow) only paints it and places its
// few child controls in the boxes it gives.
#pragma once

#include "BrevixUI/PictureMarks/FileMark.h"
#include "BrevixUI/QueueRow/RowDensity.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Theme/Theme.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class DefaultsStore;

// One output file of a picture.
struct QueueRowOutput
{
    QString id;
    QString fileName;
    std::optional<qint64> bytes;
    std::optional<int> percent;
    QString outputName; // the output row it was written for

    bool operator==(const QueueRowOutput&) const = default;
};

// The words a row's Original, Compressed and Saved cells show, and its name; for the widest of a
// list, also the widest of its output lines' sizes and savings.
struct QueueRowFigures
{
    QString original;
    QString compressed;
    QString saved;
    QString name;
    QString outputBytes = {};
    QString outputSaved = {};

    QueueColumns::FigureTexts texts() const { return {original, compressed, saved, outputBytes, outputSaved}; }
    bool operator==(const QueueRowFigures&) const = default;
};

// Everything a row shows; the list fills it from the batch item and the app model.
struct QueueRowValues
{
    QString fileName; // with its extension
    qint64 originalBytes = 0;
    std::optional<qint64> compressedBytes;
    std::optional<FileMark> mark;
    bool isSelected = false;
    QString status;          // the status word
    bool processed = false;  // ready or saved: the mark offers no remedy
    int sharedWith = 1;      // how many pictures the mark's remedy would change
    std::optional<QString> customName;
    bool renameRequested = false;
    std::optional<QImage> thumbnail;
    RowDensity density = RowDensity::compact;
    QList<QueueRowOutput> children;
    bool hasOwnSettings = false;
    // The widest figures of the whole list, column by column (QueueRows::widestFigures): where
    // the name would be squeezed below its least, the figure columns give it room down to what
    // these need. None: the columns keep their headings' widths.
    std::optional<QueueRowFigures> listFigures;
    // The figure column the list is sorted by: the others give the name room first.
    QueueColumns::FigureColumn sortedFigure = QueueColumns::FigureColumn::none;
};

QueueRowFigures figuresOf(const QueueRowValues& values);
// What an output line shows under Compressed and under Saved.
QString outputBytesText(const QueueRowOutput& output);
namespace QueueRows {
// Column by column, the widest of the rows' figures and names, and of the figures of the output
// lines the rows show (measured in the cells' fonts at 100 %).
QueueRowFigures widestFigures(const QList<QueueRowValues>& rows);
// The figure columns of a row or of the head over it: fitted to `width` with the list's figures,
// the column the list is sorted by giving room after the others and the name.
QueueColumns::FigureColumns columns(double width, RowDensity density, double percent,
                                    const std::optional<QueueRowFigures>& listFigures,
                                    QueueColumns::FigureColumn sorted = QueueColumns::FigureColumn::none);
}

// One line of text at the trailing (or leading) edge of its box.
struct QueueRowText
{
    QString text;
    UIFont font{13};
    QColor colour;
    QRectF box;            // the text is drawn inside, shortened with "…" when wider
    bool trailing = true;  // at the box's trailing edge, else its leading edge
};

// A contract tag: the element's dotted name, its text and where it is.
struct QueueRowProbe
{
    QString tag;
    QString text;
    QRectF rect;
};

struct QueueRowOutputLine
{
    QString id;
    QRectF rect;
    QueueRowText name;
    QueueRowText bytes;
    QueueRowText percent;
    QueueRowText outputName;
};

struct QueueRowPlan
{
    static constexpr double lineInset = 8;     // above and below the cells
    static constexpr double fillRadius = 8;
    static constexpr double fillInset = 2;      // the fill stops short of the hairline
    static constexpr double thumbRadius = 4;
    static constexpr double nameSpacing = 4;    // mark to name
    static constexpr double tagSpacing = 8;     // name to own-settings tag
    static constexpr double markPlace = 20;     // the empty square where a row has no mark
    static constexpr double outputIndent = 24;
    static constexpr double outputInset = 2;    // above and below an output line
    static constexpr double tagPaddingX = 6;
    static constexpr double tagPaddingY = 1;

    QSizeF size;
    QRectF line;               // the row line, which takes the clicks
    QRectF fill;               // the rounded fill, 2 in from the line's top and bottom
    QColor fillColour;         // transparent at rest
    QRectF hairline;
    QColor hairlineColour;

    QRectF tickBox;            // the whole 40-wide column
    QRectF thumbnail;          // the square
    QRectF mark;               // the mark button, or the empty square that keeps its place
    std::optional<QString> remedyLabel; // none without a remedy or once processed
    QRectF name;               // the name's content; an editing field reaches 6 and 4 beyond it
    std::optional<QueueRowText> plainName; // drawn by the row when it cannot rename
    QRectF ownTag;             // empty without own settings

    QueueRowText original;
    QueueRowText compressed;
    QueueRowText saved;
    QueueRowText status;
    std::optional<QRectF> savedTag; // the pale capsule behind a saving achieved
    QColor savedTagColour;

    QList<QueueRowOutputLine> outputs;
    QList<QueueRowProbe> probes;
};

struct QueueRowPlanInput
{
    const QueueRowValues& values;
    const ThemedColor& colours;
    const DefaultsStore& store;
    double width = QueueColumns::proofWidth;
    bool isHovering = false;
    bool renames = false;   // an in-place name is shown instead of the plain file name
    QSizeF markSize{20, 20};
    QSizeF ownTagSize;      // the tag's ideal size, kept whole whatever room is left
};

QueueRowPlan planQueueRow(const QueueRowPlanInput& input);

// A colour a shade darker for the light appearance: sRGB red, green and blue times 0.8, neither
// clamped nor rounded, alpha kept; in the dark appearance (or when invalid) the colour itself.
QColor darkenedInk(const QColor& colour, bool isDark);
// The ink of an achieved saving: the accent's ink darkened so that it reads on white.
QColor savingInk(const ThemedColor& colours);

// What a click on the row calls. Linux keys: Ctrl takes the place of Command and toggles; Meta
// (the place of the Mac's Control, whose click opens the context menu) calls nothing.
enum class QueueRowClick { nothing, selectOnly, toggle, open };
QueueRowClick lineClick(Qt::KeyboardModifiers modifiers, int clickCount, bool canToggle);
QueueRowClick thumbnailClick(Qt::KeyboardModifiers modifiers, bool canToggle);
