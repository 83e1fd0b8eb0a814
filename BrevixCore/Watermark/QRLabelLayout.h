#pragma once
// How a QR mark's caption sits in the strip under the code: one line, or two when one line would
// come out too small to read. Sizes are in modules of the code the caption belongs to.

#include <QString>
#include <QStringList>

#include <optional>

struct QRLabelLayout
{
    QStringList lines; // one or two, in the letter case the user typed
    double fontSize = 0; // the height the capitals may take
    double stripHeight = 0;

    bool operator==(const QRLabelLayout&) const = default;

    // The smallest caption size that counts as readable.
    static constexpr double minimumFontSize = 2.1;

    // The layout for a plate `width` modules wide; none for an empty caption.
    static std::optional<QRLabelLayout> make(const QString& label, double width);
    // The width one line takes per point of font size, set in upper case as drawn.
    static double lineWidth(const QString& line);

    // The caption's face, and its letter spacing per point of size.
    static QString faceName() { return QStringLiteral("HelveticaNeue-Bold"); }
    static constexpr double spacingPerPoint = 0.06;
};
