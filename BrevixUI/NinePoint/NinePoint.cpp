/*
 * Gives the words for each watermark position through a switch without a default, so a compiler
 * can warn about an unhandled case; a value outside the nine falls through to an empty string.
 */
#include "BrevixUI/NinePoint/NinePoint.h"

QString NinePoint<Watermark::Position>::label(Watermark::Position position)
{
    using P = Watermark::Position;
    switch (position) {
    case P::topLeft: return QStringLiteral("Top left");
    case P::topCentre: return QStringLiteral("Top centre");
    case P::topRight: return QStringLiteral("Top right");
    case P::left: return QStringLiteral("Left");
    case P::centre: return QStringLiteral("Centre");
    case P::right: return QStringLiteral("Right");
    case P::bottomLeft: return QStringLiteral("Bottom left");
    case P::bottomCentre: return QStringLiteral("Bottom centre");
    case P::bottomRight: return QStringLiteral("Bottom right");
    }
    return {};
}
