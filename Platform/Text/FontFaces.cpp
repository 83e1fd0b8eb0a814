#include "Platform/Text/FontFaces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <array>

namespace {

struct Substitute
{
    const char* postScriptPrefix; // matched case-insensitively against the start of the name
    const char* family;
    QFont::Weight weight;
    bool italic;
};

// Longest prefixes first: the first match wins.
constexpr std::array substitutes{
    Substitute{"HelveticaNeue-BoldItalic", "Nimbus Sans", QFont::Bold, true},
    Substitute{"HelveticaNeue-Bold", "Nimbus Sans", QFont::Bold, false},
    Substitute{"HelveticaNeue-Medium", "Nimbus Sans", QFont::Medium, false},
    Substitute{"HelveticaNeue-Light", "Nimbus Sans", QFont::Light, false},
    Substitute{"HelveticaNeue-Italic", "Nimbus Sans", QFont::Normal, true},
    Substitute{"HelveticaNeue", "Nimbus Sans", QFont::Normal, false},
    Substitute{"Helvetica-Bold", "Nimbus Sans", QFont::Bold, false},
    Substitute{"Helvetica", "Nimbus Sans", QFont::Normal, false},
    Substitute{"Didot-Bold", "GFS Didot", QFont::Bold, false},
    Substitute{"Didot-Italic", "GFS Didot", QFont::Normal, true},
    Substitute{"Didot", "GFS Didot", QFont::Normal, false},
    Substitute{"Times-Bold", "Nimbus Roman", QFont::Bold, false},
    Substitute{"Times", "Nimbus Roman", QFont::Normal, false},
    Substitute{"Courier-Bold", "Nimbus Mono PS", QFont::Bold, false},
    Substitute{"Courier", "Nimbus Mono PS", QFont::Normal, false},
};

// Fontconfig lists a family once per foundry ("Nimbus Sans [urw]", "Nimbus Sans [UKWN]"), so a
// plain family name is rarely in the list as it stands.
bool hasFamily(const QString& family)
{
    const QString withFoundry = family + QLatin1String(" [");
    for (const QString& listed : QFontDatabase::families())
        if (listed.compare(family, Qt::CaseInsensitive) == 0 || listed.startsWith(withFoundry, Qt::CaseInsensitive))
            return true;
    return false;
}

const Substitute* substituteFor(const QString& name)
{
    for (const auto& s : substitutes)
        if (name.startsWith(QLatin1String(s.postScriptPrefix), Qt::CaseInsensitive))
            return &s;
    return nullptr;
}

// A PostScript name's family and style: "Avenir-Heavy" -> "Avenir", bold.
QFont fromPostScriptName(const QString& name)
{
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    QFont font(dash > 0 ? name.left(dash) : name);
    const QString style = dash > 0 ? name.mid(dash + 1).toLower() : QString();
    if (style.contains(QLatin1String("bold")) || style.contains(QLatin1String("heavy"))
        || style.contains(QLatin1String("black")))
        font.setWeight(QFont::Bold);
    else if (style.contains(QLatin1String("medium")) || style.contains(QLatin1String("semibold")))
        font.setWeight(QFont::Medium);
    else if (style.contains(QLatin1String("light")) || style.contains(QLatin1String("thin")))
        font.setWeight(QFont::Light);
    font.setItalic(style.contains(QLatin1String("italic")) || style.contains(QLatin1String("oblique")));
    return font;
}

}

namespace FontFaces {

QFont font(const QString& postScriptName, double pixelSize)
{
    QFont font;
    if (const Substitute* s = substituteFor(postScriptName); s && hasFamily(QLatin1String(s->family))) {
        font = QFont(QLatin1String(s->family));
        font.setWeight(s->weight);
        font.setItalic(s->italic);
    } else {
        font = fromPostScriptName(postScriptName);
    }
    // Point sizes are pixels on a 72 dpi bitmap, which is what QImage paints at by default; a
    // fractional size is kept where an integer pixel size would round it. Outlines made without a
    // paint device (QPainterPath::addText) take the screen's 96 dpi instead: callers that measure
    // outlines set a pixel size of their own.
    font.setPointSizeF(pixelSize > 0 ? pixelSize : 1);
    font.setKerning(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

bool isKnown(const QString& postScriptName)
{
    if (const Substitute* s = substituteFor(postScriptName); s && hasFamily(QLatin1String(s->family)))
        return true;
    return hasFamily(fromPostScriptName(postScriptName).family());
}

}
