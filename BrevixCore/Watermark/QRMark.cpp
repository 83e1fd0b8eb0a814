#include "BrevixCore/Watermark/QRMark.h"

// Placeholder until the QR modules and their plate are drawn: no code, so no mark.
namespace QRMark {
std::optional<PreparedMark> make(const Watermark&, double, double)
{
    return std::nullopt;
}

bool labelFits(const Watermark&, const QString&)
{
    return true;
}
}
