/*
 * Turns a mark into the values the QR section shows and supplies the options of its two choices.
 * Everything here depends on its arguments alone, so plans can be compared and made without a
 * widget.
 */
#include "BrevixUI/WatermarkEditor/QRSectionPlan.h"

#include "BrevixCore/Watermark/QRMark.h"

QRSectionPlan QRSectionPlan::make(const Watermark& mark)
{
    QRSectionPlan plan;
    plan.address = mark.address;
    plan.label = mark.label;
    plan.shape = mark.qrShape;
    plan.centre = mark.qrCentre;
    // The centre alone decides: a mark with the initials "AB" and no centre still carries "AB" in
    // its plan, but the rows stay hidden.
    plan.showsInitials = mark.qrCentre == Watermark::QRCentre::initials;
    plan.initials = mark.initials;
    return plan;
}

QList<RailOption<Watermark::QRShape>> QRSectionPlan::shapeOptions()
{
    return {
        {Watermark::QRShape::square, QStringLiteral("Square"), QStringLiteral("Plain square modules")},
        {Watermark::QRShape::rounded, QStringLiteral("Rounded"), QStringLiteral("Softened corners")},
        {Watermark::QRShape::dots, QStringLiteral("Dots"), QStringLiteral("Round modules")},
    };
}

QList<RailOption<Watermark::QRCentre>> QRSectionPlan::centreOptions()
{
    return {
        {Watermark::QRCentre::none, QStringLiteral("None"), QStringLiteral("The code alone")},
        {Watermark::QRCentre::initials, QStringLiteral("Initials"), QStringLiteral("Up to four letters in a white well")},
    };
}

QString QRSectionPlan::keptInitials(const QString& typed)
{
    // QString::left() would count UTF-16 units and could split a character made of two of them.
    return QRMark::firstCharacters(typed, mostInitials);
}
