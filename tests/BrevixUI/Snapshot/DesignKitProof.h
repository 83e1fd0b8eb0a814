// Helpers of the design kit's proof tests: render a control at 2x into the proofs folder and
// measure the picture.
#pragma once

#include "BrevixUI/Snapshot/ProofRenderer.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <cmath>

namespace DesignKitProof {

// The control at `width` points and its own height, written as `name`.png; the decoded picture.
inline QImage proof(QWidget& control, bool dark, double width, const QString& name)
{
    control.ensurePolished();
    const std::optional<QByteArray> png =
        Snapshotter::render(control, dark, width, std::max(1, control.sizeHint().height()));
    QDir().mkpath(TESSARY_PROOF_FOLDER);
    Snapshotter::write(png, TESSARY_PROOF_FOLDER, name);
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

// The same at `width` points and the height the control needs at that width.
inline QImage proofForWidth(QWidget& control, bool dark, int width, const QString& name)
{
    control.ensurePolished();
    const int height = control.hasHeightForWidth() ? control.heightForWidth(width) : control.sizeHint().height();
    const std::optional<QByteArray> png = Snapshotter::render(control, dark, width, std::max(1, height));
    QDir().mkpath(TESSARY_PROOF_FOLDER);
    Snapshotter::write(png, TESSARY_PROOF_FOLDER, name);
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

inline QPoint pixel(QPointF point)
{
    return {int(std::floor(point.x() * 2)), int(std::floor(point.y() * 2))};
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

inline QColor blend(const QColor& over, const QColor& under, double opacity)
{
    const auto mix = [opacity](int a, int b) { return int(std::lround(a * opacity + b * (1 - opacity))); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

// The length of the run of pixels through `from` that differ from `background`.
inline int horizontalRun(const QImage& image, QPoint from, const QColor& background)
{
    int left = from.x(), right = from.x();
    while (left > 0 && !near(image.pixelColor(left - 1, from.y()), background))
        --left;
    while (right + 1 < image.width() && !near(image.pixelColor(right + 1, from.y()), background))
        ++right;
    return right - left + 1;
}

inline int verticalRun(const QImage& image, QPoint from, const QColor& background)
{
    int top = from.y(), bottom = from.y();
    while (top > 0 && !near(image.pixelColor(from.x(), top - 1), background))
        --top;
    while (bottom + 1 < image.height() && !near(image.pixelColor(from.x(), bottom + 1), background))
        ++bottom;
    return bottom - top + 1;
}

}
