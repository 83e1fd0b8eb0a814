/*
 * Resolves a bar's docked flag through the widget tree, and builds and fills the floating bar's
 * capsule.
 */
#include "BrevixUI/CropBar/StageBar.h"

#include "DesignKit/MainThread.h"

#include <QPainter>
#include <QVariant>
#include <QWidget>

#include <algorithm>

bool barDocked(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QVariant value = widget->property(BarDockedKey);
        // The nearest flag that is set wins, even a false one beneath a docked ancestor.
        if (value.isValid())
            return value.toBool();
    }
    return false;
}

void setBarDocked(QWidget* bar, std::optional<bool> docked)
{
    DesignKit::requireMainThread("setBarDocked");
    if (!bar)
        return;
    const QVariant before = bar->property(BarDockedKey);
    // Setting an invalid QVariant removes a dynamic property, so the bar inherits again.
    const QVariant after = docked ? QVariant(*docked) : QVariant();
    if (before == after)
        return;
    // Read before the write: setting true under an already docked parent changes the property but
    // not the flag in effect, so nothing repaints.
    const bool wasDocked = barDocked(bar);
    bar->setProperty(BarDockedKey, after);
    if (barDocked(bar) == wasDocked)
        return;
    bar->update();
    for (QWidget* inside : bar->findChildren<QWidget*>())
        inside->update();
}

QPainterPath stageBarCapsulePath(const QRectF& bounds)
{
    QPainterPath path;
    // Written as negations so that NaN also gives the empty path.
    if (!(bounds.width() > 0) || !(bounds.height() > 0))
        return path;
    const double radius = std::min(bounds.width(), bounds.height()) / 2;
    path.addRoundedRect(bounds, radius, radius);
    return path;
}

void stageBarCapsule(QPainter& painter, const QRectF& bounds, const QColor& fill)
{
    const QPainterPath path = stageBarCapsulePath(bounds);
    if (path.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, fill);
    painter.restore();
}
