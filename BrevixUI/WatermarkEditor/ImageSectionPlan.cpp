#include "BrevixUI/WatermarkEditor/ImageSectionPlan.h"

QString ImageSectionPlan::badgeFor(const Watermark& mark)
{
    // Every picture that is not kept as its own vector file was stored as PNG when it was chosen,
    // whatever format the file had.
    if (!mark.isVectorImage())
        return QStringLiteral("PNG");
    return mark.imageType.contains(QStringLiteral("pdf"), Qt::CaseInsensitive) ? QStringLiteral("PDF")
                                                                               : QStringLiteral("SVG");
}

ImageSectionPlan ImageSectionPlan::make(const Watermark& mark)
{
    ImageSectionPlan plan;
    plan.hasImage = mark.image.has_value();
    plan.dropsWhiteBackground = mark.dropsWhiteBackground;
    plan.shadow = mark.shadow;
    if (!plan.hasImage)
        return plan;
    plan.badge = badgeFor(mark);
    plan.name = mark.imageName.isEmpty() ? ImageSectionText::unnamed : mark.imageName;
    plan.showsDropWhiteBackground = mark.hasBitmapImage();
    return plan;
}
