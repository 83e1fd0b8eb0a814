#include "BrevixCore/Pipeline/WatermarkHooks.h"

// Stand-ins until watermark rendering exists: an encode with a watermark set behaves exactly as
// one without.

WatermarkValues WatermarkHooks::tokenValues(const QVariantMap&, const QString&, const std::optional<Watermark::BatchPlace>&,
    const QDateTime&)
{
    return {};
}

QString WatermarkHooks::fillTokens(const QString& text, const WatermarkValues&)
{
    return text;
}

std::optional<Picture> WatermarkHooks::draw(const Watermark&, const Picture&, const WatermarkValues&)
{
    return std::nullopt;
}

QVariantMap WatermarkHooks::addingCopyright(const Watermark&, const QVariantMap& properties, const QString&, const QString&)
{
    return properties;
}
