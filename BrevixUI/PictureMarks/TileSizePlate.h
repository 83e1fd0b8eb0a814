#pragma once
// The size caption at the bottom of a picture tile: the file name (shown while the tile is
// hovered, its place kept while hidden, faded over 0.2 s), the format chips, and the sizes in the
// first form that fits the plate's width (TileSizePlatePlan). Drawn over the picture.

#include "BrevixUI/PictureMarks/TileSizePlatePlan.h"

#include <QWidget>

class DefaultsStore;
class QPainter;
class UIFont;

class TileSizePlate : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double nameOpacity READ nameOpacity WRITE setNameOpacity)

public:
    explicit TileSizePlate(DefaultsStore& defaults, QWidget* parent = nullptr);

    void setLine(const TileSizeLine& line);
    void setName(const QString& name);
    // Fades the name in or out (at once with reduced motion).
    void setShowsName(bool shows);

    // What the plate shows at its present width.
    TileSizePlatePlan plan() const;

    double nameOpacity() const { return m_nameOpacity; }
    void setNameOpacity(double opacity);

    QSize sizeHint() const override;

    // The plate drawn into `box` (its width is the plate's), for views that paint their tiles
    // themselves; `nameOpacity` is the name's present fade.
    static void paint(QPainter& painter, const QRectF& box, const TileSizeLine& line, const QString& name,
                      bool showsName, double nameOpacity, double textScalePercent, const QColor& onMedia);
    // The plate's height at a text size.
    static double plateHeight(double textScalePercent);

    // Text widths at the text size in use.
    static TileSizePlatePlan::Measure measure(double textScalePercent);
    static UIFont font(TileSizePlatePlan::TextRole role, double textScalePercent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double scale() const;

    DefaultsStore& m_defaults;
    TileSizeLine m_line;
    QString m_name;
    bool m_showsName = false;
    double m_nameOpacity = 0;
};
