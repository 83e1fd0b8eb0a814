#pragma once
// The white plate of a QR mark, ready to draw: the code with a margin of two modules, the optional
// initials over its centre and the optional caption strip under it, at a scale of pixels per
// module.

#include "BrevixCore/Watermark/QRLabelLayout.h"
#include "BrevixCore/Watermark/QRModules.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <QString>

#include <optional>

class QPainter;

struct QRPlate
{
    QRModules modules;
    std::optional<QRLabelLayout> caption; // only a caption large enough to draw
    QString initials; // empty: none, and the centre stays a code
    QString initialsFace; // a PostScript name
    Watermark::QRShape shape = Watermark::QRShape::square;
    double opacity = 1;
    double backing = 0; // alpha of the dark rim that lifts the plate off the picture
    double scale = 1; // pixels per module

    double width() const { return modules.count + 4; } // in modules
    double height() const { return width() + (caption ? caption->stripHeight : 0); }

    // Fills the box (0, 0, width × scale, height × scale), origin at its top-left, y downwards;
    // the rim reaches a little beyond it.
    void draw(QPainter& painter) const;

private:
    void drawOpaque(QPainter& painter) const;
    void drawModules(QPainter& painter) const;
    void drawInitials(QPainter& painter) const;
    void drawCaption(QPainter& painter) const;
    double rimWidth() const { return width() * 0.018; }
};
