/*
 * Turns plain values into the hero's short texts; its special characters are given by Unicode
 * number.
 */
#include "BrevixUI/Stage/HeroTexts.h"

namespace {

const QChar minusSign(0x2212);

}

QString HeroTexts::saving(int percent)
{
    return QString(minusSign) + QString::number(percent) + QLatin1Char('%');
}

QString HeroTexts::notYet()
{
    return QString(QChar(0x2014));
}

QString HeroTexts::formatName(OutputFormat format)
{
    return label(format);
}
