/*
 * Works out, for the functions Tip hands its TipHost, where an area lies on screen, whether the
 * window is active and the text scale.
 */
#include "BrevixUI/Pointer/TipAnchors.h"

#include "BrevixUI/Look/TextScale.h"

#include <QWidget>
#include <QWindow>

namespace TipAnchors {

std::optional<TipHost::Anchor> of(const QWidget* widget, const QRectF& area)
{
    if (!widget || !widget->isVisible())
        return std::nullopt;
    const QWidget* window = widget->window();
    QScreen* screen = window->windowHandle() ? window->windowHandle()->screen() : nullptr;
    if (!screen)
        return std::nullopt;
    // Rounds outwards to cover the whole area: x 10.4 with width 20.2 becomes x 10 with width 21.
    const QRect local = area.toAlignedRect();
    return TipHost::Anchor{screen, QRect(widget->mapToGlobal(local.topLeft()), local.size())};
}

bool inActiveWindow(const QWidget* widget)
{
    return widget && widget->isActiveWindow();
}

double textScale(const DefaultsStore& store)
{
    return TextScale::percent(store);
}

}
