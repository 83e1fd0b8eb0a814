#pragma once
// The before/after canvas as plain code: where the divider, its line, handle and two grips stand
// on a canvas of a given size, and the divider's own state (at rest, placed, held). A drag
// latches the fraction it began from, so the divider keeps its distance from the pointer and
// gathers no error over many moves; every stored fraction lies within 0.02…0.98.
//
// The spoken value is the share of the width the compressed picture covers (right of the
// divider), so an increment moves the divider left and raises the number.

#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QString>

#include <optional>

namespace SplitPreviewCanvas {

inline constexpr double defaultFraction = 0.52;
inline constexpr double minimumFraction = 0.02;
inline constexpr double maximumFraction = 0.98;
inline constexpr double adjustStep = 0.05;
inline constexpr double lineWidth = 2;
inline constexpr double handleDiameter = 40;
inline constexpr double heldHandleScale = 1.15;
inline constexpr double stripGripWidth = 24;
inline constexpr double handleGripSide = 48;
inline constexpr double chevronSize = 16;
inline constexpr double tagTextSize = 11;
inline constexpr double tagInset = 16;

struct Layout
{
    double x = 0;          // the divider, from the left edge
    QRectF compressedClip; // where the compressed picture shows
    QRectF line;
    QRectF handle;         // the circle at scale 1
    double handleScale = 1;
    QRectF stripGrip;
    QRectF handleGrip;

    bool operator==(const Layout&) const = default;
    bool inGrip(QPointF p) const { return stripGrip.contains(p) || handleGrip.contains(p); }
};

Layout layout(QSizeF canvas, double fraction, bool held);

// What a move of the divider changes on screen: the band between the two lines with their soft
// shadows, and both handles (held or not) with theirs. Everything else on the canvas stays.
QRegion changedBy(const Layout& before, const Layout& after);

// A fraction kept within 0.02…0.98 (0.02 for one that is not a number).
double clamped(double fraction);

class Divider
{
public:
    // A fraction that is not finite starts at 0.52.
    explicit Divider(double initialFraction = defaultFraction);

    double fraction() const { return m_drag.value_or(m_initial); }
    bool isHeld() const { return m_press.has_value(); }
    bool isPlaced() const { return m_drag.has_value(); }

    // A change of the drag: the horizontal translation since the press and the canvas width.
    // Gives true for the first change of a drag (the divider is now held).
    bool dragChanged(double translation, double width);
    // Gives true when a drag was in progress.
    bool dragEnded();
    // The accessibility adjustment: an increment moves the divider left by 0.05 of the width.
    void adjust(bool increment);

    // The whole per cent of the width the compressed picture covers, truncated.
    int compressedPercent() const;
    QString accessibleValue() const;

private:
    double m_initial;
    std::optional<double> m_drag;
    std::optional<double> m_press;
};

inline const QString accessibleName = QStringLiteral("Before and after");

}
