#pragma once
// The playground's controls drawn by the proof renderer at 2x, decoded back into a picture, and
// the colour a pixel should have: `top` composited over `under`.

#include "BrevixUI/Snapshot/ProofRenderer.h"

#include <QColor>
#include <QImage>
#include <QWidget>

inline QImage renderAt2x(QWidget& view, bool dark, double width, double height)
{
    const auto png = Snapshotter::render(view, dark, width, height);
    return png ? QImage::fromData(*png).convertToFormat(QImage::Format_ARGB32) : QImage();
}

inline QColor over(const QColor& top, const QColor& under)
{
    const double a = top.alphaF();
    auto mix = [a](double t, double u) { return t * a + u * (1 - a); };
    return QColor::fromRgbF(float(mix(top.redF(), under.redF())), float(mix(top.greenF(), under.greenF())),
                            float(mix(top.blueF(), under.blueF())));
}

// Each channel within `tolerance` of the expected one (out of 255).
inline bool near(QColor actual, QColor expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}
