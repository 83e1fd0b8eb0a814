#include "Platform/Text/FontFaces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>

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

// One face as fontconfig lists it.
struct Listed
{
    FontFaces::Face face;
    int weight = 400; // OpenType weight
    bool slanted = false;
    int width = 100; // fontconfig's width, 100 normal
};

struct Catalogue
{
    QStringList families;                 // code-point order
    QHash<QString, QList<Listed>> byFamily; // each family's faces in list order
    QHash<QString, Listed> byPostScript;
};

QString stringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

int intOf(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    if (FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch)
        return value;
    double real = fallback;
    if (FcPatternGetDouble(pattern, object, 0, &real) == FcResultMatch)
        return int(real);
    return fallback;
}

// Only outline faces with a family, a style and a PostScript name can be picked and drawn at any
// size; the same face installed twice (two formats, two foundries) is listed once.
Catalogue scan()
{
    Catalogue catalogue;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                            FC_OUTLINE, static_cast<char*>(nullptr));
    FcFontSet* set = FcFontList(nullptr, all, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* pattern = set->fonts[i];
            FcBool outline = FcTrue;
            if (FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
                continue;
            Listed listed;
            listed.face = {stringOf(pattern, FC_FAMILY), stringOf(pattern, FC_POSTSCRIPT_NAME), stringOf(pattern, FC_STYLE)};
            if (listed.face.family.isEmpty() || listed.face.postScript.isEmpty() || listed.face.label.isEmpty()
                || catalogue.byPostScript.contains(listed.face.postScript))
                continue;
            listed.weight = FcWeightToOpenType(intOf(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR));
            listed.slanted = intOf(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
            listed.width = intOf(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
            catalogue.byPostScript.insert(listed.face.postScript, listed);
            catalogue.byFamily[listed.face.family].append(listed);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    catalogue.families = catalogue.byFamily.keys();
    std::sort(catalogue.families.begin(), catalogue.families.end());
    // The family's regular face first (picking a family picks its first face), then the rest
    // lightest first, upright before slanted, normal width before narrow or wide.
    const auto regularness = [](const Listed& f) { return std::tuple(f.slanted, std::abs(f.width - 100), std::abs(f.weight - 400)); };
    for (QList<Listed>& faces : catalogue.byFamily) {
        std::stable_sort(faces.begin(), faces.end(), [](const Listed& a, const Listed& b) {
            return std::tuple(a.weight, a.slanted, std::abs(a.width - 100), a.face.label)
                 < std::tuple(b.weight, b.slanted, std::abs(b.width - 100), b.face.label);
        });
        const auto regular = std::min_element(faces.begin(), faces.end(),
                                              [&](const Listed& a, const Listed& b) { return regularness(a) < regularness(b); });
        std::rotate(faces.begin(), regular, regular + 1);
    }
    return catalogue;
}

// Read once: fonts installed while the application runs show up at its next start.
const Catalogue& catalogue()
{
    static const Catalogue read = scan();
    return read;
}

const Listed* listed(const QString& postScriptName)
{
    const auto& byName = catalogue().byPostScript;
    const auto found = byName.constFind(postScriptName);
    return found == byName.constEnd() ? nullptr : &*found;
}

// The table's stand-in as one of its family's installed faces: same slant, nearest weight,
// normal width first.
const Listed* standIn(const Substitute& s)
{
    const auto& byFamily = catalogue().byFamily;
    const auto family = byFamily.constFind(QLatin1String(s.family));
    if (family == byFamily.constEnd())
        return nullptr;
    const Listed* best = nullptr;
    auto distance = [&s](const Listed& f) {
        return std::tuple(f.slanted != s.italic, std::abs(f.weight - int(s.weight)), std::abs(f.width - 100));
    };
    for (const Listed& f : *family)
        if (!best || distance(f) < distance(*best))
            best = &f;
    return best;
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
    if (const Listed* exact = listed(postScriptName)) {
        // The style name picks the very face; weight and slant only help a fallback match.
        font = QFont(exact->face.family);
        font.setStyleName(exact->face.label);
        font.setWeight(QFont::Weight(std::clamp(exact->weight, 1, 1000)));
        font.setItalic(exact->slanted);
    } else if (const Substitute* s = substituteFor(postScriptName); s && hasFamily(QLatin1String(s->family))) {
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
    if (listed(postScriptName))
        return true;
    if (const Substitute* s = substituteFor(postScriptName); s && hasFamily(QLatin1String(s->family)))
        return true;
    return hasFamily(fromPostScriptName(postScriptName).family());
}

QStringList families()
{
    return catalogue().families;
}

QList<Face> faces(const QString& family)
{
    QList<Face> result;
    for (const Listed& f : catalogue().byFamily.value(family))
        result.append(f.face);
    return result;
}

std::optional<Face> face(const QString& postScriptName)
{
    if (const Listed* exact = listed(postScriptName))
        return exact->face;
    if (const Substitute* s = substituteFor(postScriptName))
        if (const Listed* stand = standIn(*s))
            return stand->face;
    return std::nullopt;
}

}
