#pragma once
// Modes of the summary block for its tests, written as the main window writes them.

#include "BrevixUI/Stage/HeroBlockMode.h"

namespace HeroTestModes {

inline QString minus(const char* figure)
{
    return QString(QChar(0x2212)) + QString::fromUtf8(figure);
}

inline HeroBlock::Saved saved(int count = 12, int changedSince = 0)
{
    return {minus("73%"), QStringLiteral("23.14 MB"), QStringLiteral("31.52 MB"), QStringLiteral("8.38 MB"), count,
            changedSince};
}

inline HeroBlock::Working working(int done = 2, int count = 12, std::optional<QString> file = QStringLiteral("studio-wide.jpg"))
{
    return {minus("74%"), QStringLiteral("4.02 MB"), std::move(file), done, count};
}

// working(2, 12) a picture later: a new percentage, bytes saved and done count.
inline HeroBlock::Working nextWorking()
{
    HeroBlock::Working figures = working(2, 12);
    figures.percent = minus("81%");
    figures.saved = QStringLiteral("15.60 MB");
    figures.done = 3;
    return figures;
}

inline HeroBlock::Set set(int sources = 5)
{
    return {12, sources, 2, 3, minus("40%") + " each", QStringLiteral("31.52 MB"), QStringLiteral("40.10 MB")};
}

// A JPEG line of 4.82 MB with neither result nor progress.
inline HeroBlock::PictureLine pictureLine(std::optional<QString> originalFormat, bool showsOutput)
{
    HeroBlock::PictureLine line;
    line.format = QStringLiteral("JPEG");
    line.original = QStringLiteral("4.82 MB");
    line.originalFormat = std::move(originalFormat);
    line.showsOutput = showsOutput;
    return line;
}

// PNG of 4.82 MB written as JPEG of 1.11 MB, 77 % smaller, the conversion shown.
inline HeroBlock::PictureLine converted()
{
    HeroBlock::PictureLine line = pictureLine(QStringLiteral("PNG"), true);
    line.result = QStringLiteral("1.11 MB");
    line.percent = minus("77%");
    return line;
}

}
