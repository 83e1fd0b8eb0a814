#pragma once
// The texts of a QR plate (initials and caption), set and measured on the device they are drawn
// on, so that measured widths and drawn glyphs agree whatever the device's resolution.

#include <QFont>
#include <QString>

class QPaintDevice;
class QPainter;

namespace QRLettering {

struct Measure
{
    double width = 0; // typographic width, letter spacing included
    double capHeight = 0;
};

// The face (a PostScript name) at a size in device pixels, with `spacing` device pixels added
// after every letter. Hinting is off, so that a size measured at 100 px scales in proportion.
QFont font(const QString& face, double pixelSize, double spacing, const QPaintDevice& device);

// Without a device: on a 72 dpi bitmap, where a point is a pixel.
Measure measure(const QString& line, const QFont& font, const QPaintDevice* device = nullptr);
const QPaintDevice& referenceDevice();

// Draws the line centred on `centreX` with its baseline at `baseline`.
void drawCentred(QPainter& painter, const QString& line, const QFont& font, double width, double centreX,
                 double baseline);

}
