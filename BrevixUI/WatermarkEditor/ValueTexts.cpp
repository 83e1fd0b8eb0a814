#include "BrevixUI/WatermarkEditor/ValueTexts.h"

#include <cmath>

namespace {

// A whole number of the display's rounding as digits, without a sign for zero.
QString wholeDigits(double whole)
{
    if (whole == 0)
        whole = 0; // -0 would print its sign
    return QString::number(whole, 'f', 0);
}

}

namespace ValueTexts {

QString percentText(double share)
{
    return wholeDigits(std::round(share * 100)) + QLatin1Char('%');
}

QString halfPercentText(double share)
{
    const double halves = std::round(share * 200) * 0.5;
    if (halves == std::trunc(halves))
        return wholeDigits(halves) + QLatin1Char('%');
    // Not whole, so it ends in exactly ".5": one decimal is its shortest form.
    return QString::number(halves, 'f', 1) + QLatin1Char('%');
}

QString degreeText(double degrees)
{
    const double whole = std::round(degrees);
    const QString sign = whole < 0 ? QStringLiteral("\u2212") : QString();
    return sign + wholeDigits(std::fabs(whole)) + QStringLiteral("\u00B0");
}

QString timesText(double factor)
{
    const double quarters = std::round(factor * 4) * 0.25;
    const QString times = QStringLiteral("\u00D7");
    if (quarters == std::trunc(quarters))
        return wholeDigits(quarters) + times;
    QString text = QString::asprintf("%.2f", quarters);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text + times;
}

}
