/*
 * Forwards each call unchanged to the watermark code and holds no state. The values from
 * tokenValues feed both fillTokens and draw, and the text that fillTokens returns is the kind
 * addingCopyright takes. The time is passed in, so nothing here reads the clock.
 */
#include "BrevixCore/Pipeline/WatermarkHooks.h"

#include "BrevixCore/Watermark/Watermarker.h"

WatermarkValues WatermarkHooks::tokenValues(const QVariantMap& properties, const QString& fileName,
    const std::optional<Watermark::BatchPlace>& place, const QDateTime& now)
{
    return Watermark::tokenValues(properties, fileName, place, now);
}

QString WatermarkHooks::fillTokens(const QString& text, const WatermarkValues& values)
{
    return Watermark::fillTokens(text, values);
}

std::optional<Picture> WatermarkHooks::draw(const Watermark& mark, const Picture& picture, const WatermarkValues& values)
{
    return Watermarker::draw(mark, picture, values);
}

QVariantMap WatermarkHooks::addingCopyright(const Watermark& mark, const QVariantMap& properties, const QString& filledText,
    const QString& fullName)
{
    return mark.addingCopyright(properties, filledText, fullName);
}
