#pragma once
// Where the pipeline meets the watermark subsystem: the token values of a picture, the filled
// mark text, the drawing, and the copyright a text mark writes into the metadata. This is the one
// place the pipeline reaches into watermark rendering, so the core run stays the same whatever
// the drawing grows into.

#include "BrevixCore/Watermark/Watermark.h"
#include "Platform/ImageIO/Picture.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

using WatermarkValues = Watermark::TokenValues;

namespace WatermarkHooks {
// Watermark.tokenValues(properties:fileName:place:) with the current time.
WatermarkValues tokenValues(const QVariantMap& properties, const QString& fileName,
    const std::optional<Watermark::BatchPlace>& place, const QDateTime& now);
// Watermark.fillTokens(_:values:).
QString fillTokens(const QString& text, const WatermarkValues& values);
// Watermarker.draw(_:on:metadata:): a new picture, or none when nothing was drawn.
std::optional<Picture> draw(const Watermark& mark, const Picture& picture, const WatermarkValues& values);
// Watermark.addingCopyright(to:).
QVariantMap addingCopyright(const Watermark& mark, const QVariantMap& properties, const QString& filledText,
    const QString& fullName);
}
