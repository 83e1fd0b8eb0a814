#include "BrevixUI/RailControls/SliderKnob.h"

#include "BrevixUI/Notices/NoticeShadow.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QPainter>

#include <array>

namespace {

struct Lift
{
    double opacity;
    double blur;
    double down;
};

// Back to front: the wide faint one further down, then the close one.
constexpr std::array<Lift, 2> lifts{Lift{0.14, 3, 2}, Lift{0.26, 1, 1}};

}

namespace SliderKnob {

void paint(QPainter& painter, QPointF centre, double pixelRatio, bool enabled, bool focusRing, const QColor& accent,
           double diameter)
{
    const double radius = diameter / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(enabled ? 1.0 : Tokens::opacityDisabled);
    for (const Lift& lift : lifts) {
        const QImage shadow = NoticeShadow::make(QSize(int(diameter), int(diameter)), radius,
                                                 QColor::fromRgbF(0, 0, 0, float(lift.opacity)), lift.blur, pixelRatio);
        const QPointF at = centre - QPointF(radius, radius - lift.down) + NoticeShadow::origin(lift.blur);
        painter.drawImage(QRectF(at, QSizeF(shadow.size()) / pixelRatio), shadow);
    }
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.18f), 0.5));
    painter.drawEllipse(centre, radius, radius);
    // The band 1 px off the white disc; the keyline that parts a light accent's band from the
    // disc fills that gap.
    if (focusRing) {
        const double outer = radius + 1 + ControlPaint::focusRingWidth;
        ControlPaint::focusRing(painter, QRectF(centre - QPointF(outer, outer), QSizeF(2 * outer, 2 * outer)), outer,
                                accent, {{Qt::white}, {}});
    }
    painter.restore();
}

}
