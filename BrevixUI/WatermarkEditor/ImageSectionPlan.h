// What the logo kind's section shows for a mark: without image data the "Choose a picture…"
// button and its hint; with it the logo's row (badge, name, "Change…"), the line saying the
// picture is kept inside the mark, "Drop white background" for a bitmap logo only, and "Shadow".
// Pure: read from the mark alone.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"

#include <QString>

namespace ImageSectionText {

inline const QString choose = QStringLiteral("Choose a picture…");
inline const QString change = QStringLiteral("Change…");
inline const QString hint = QStringLiteral("An SVG or PDF stays crisp at any size. A PNG keeps its transparency.");
inline const QString kept = QStringLiteral("Kept inside the watermark");
inline const QString dropWhiteBackground = QStringLiteral("Drop white background");
inline const QString shadow = QStringLiteral("Shadow");
inline const QString unnamed = QStringLiteral("Logo");
// Why the two buttons carry no hover words.
inline const QString buttonExemption = QStringLiteral("the button says what it does, in words");

}

struct ImageSectionPlan
{
    bool hasImage = false;
    QString badge;             // "PDF", "SVG" or "PNG"; empty without an image
    QString name;              // the logo's file name, "Logo" when it has none
    bool showsDropWhiteBackground = false;
    bool dropsWhiteBackground = false;
    bool shadow = false;

    bool operator==(const ImageSectionPlan&) const = default;

    static ImageSectionPlan make(const Watermark& mark);
    // The kind of logo data, as its badge says it: vector PDF, vector SVG, or a stored PNG.
    static QString badgeFor(const Watermark& mark);
};
