#pragma once

// The zoom and pan of the large preview: fit to the view, a ladder of scales (1, 2, 4, 8, 16),
// pinching, actual size, zooming about the pointer and keeping the picture from being panned out
// of view. Scale 1 is one picture pixel on one device pixel; the view works out the fit scale
// (the scale at which the whole picture fits) and passes it in.

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

class PreviewZoom
{
public:
    // Fit, or a scale. Two fits are equal whatever scale they were left at.
    class Mode
    {
    public:
        static Mode fit() { return Mode(); }
        static Mode scale(double value) { return Mode(value); }
        bool isFit() const { return !m_scale; }
        // The scale of a scale mode; 0 for fit.
        double scaleValue() const { return m_scale.value_or(0); }
        bool operator==(const Mode&) const = default;

    private:
        Mode() = default;
        explicit Mode(double value) : m_scale(value) {}
        std::optional<double> m_scale;
    };

    static constexpr std::array<double, 5> steps{1, 2, 4, 8, 16};
    static constexpr double minimumScale = 0.06;
    static constexpr double maximumScale = 16;

    Mode mode = Mode::fit();
    // The scale to return to when leaving fit.
    double lastScale = 1;
    // How far the picture's centre is moved from the viewport's centre, in view points.
    QSizeF offset{0, 0};

    bool operator==(const PreviewZoom&) const = default;

    bool isFit() const { return mode.isFit(); }
    double effectiveScale(double fitScale) const;
    // `fitText` in fit (the caller passes "Fit"), else the scale as a whole per cent: "100%".
    QString percentLabel(const QString& fitText) const;

    // Points per picture pixel on a display with the given backing scale.
    static double pointScale(double scale, double displayScale);
    // On each axis (content − viewport) / 2, or 0 when that is negative or not a number.
    static QSizeF maxOffset(const QSizeF& content, const QSizeF& viewport);

    void zoomIn(double fitScale);
    // Never stops at a step at or below the fit scale: it goes to fit instead.
    void zoomOut(double fitScale);
    // A pinch; a factor that is not positive changes nothing.
    void zoom(double factor, double fitScale);
    void toggleFit();
    void fit();
    void actualSize();

    void setOffset(const QSizeF& proposed, const QSizeF& content, const QSizeF& viewport);
    void clampOffset(const QSizeF& content, const QSizeF& viewport);
    // Keeps the point `anchor` (relative to the viewport's centre) still while the scale in use
    // changes from `oldScale` to `newScale`.
    void rescaleOffset(const QPointF& anchor, double oldScale, double newScale, const QSizeF& content,
                       const QSizeF& viewport);

private:
    // Tolerances for comparing a scale with a ladder step or the fit scale.
    static constexpr double above = 1.000000001;
    static constexpr double below = 0.999999999;

    void setScale(double scale);
};
