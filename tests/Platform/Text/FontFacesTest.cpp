#include "Platform/Text/FontFaces.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

// The faces stored marks name most are set in the fonts install-deps installs, whatever foundry
// tag fontconfig lists them under.
TEST(FontFaces, MarkFacesResolveToTheInstalledSubstitutes)
{
    const struct {
        const char* postScriptName;
        const char* family;
        bool bold;
    } cases[] = {
        {"HelveticaNeue-Medium", "Nimbus Sans", false},
        {"HelveticaNeue-Bold", "Nimbus Sans", true},
        {"Didot-Bold", "GFS Didot", true},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(FontFaces::isKnown(QString::fromUtf8(c.postScriptName))) << c.postScriptName;
        const QFont font = FontFaces::font(QString::fromUtf8(c.postScriptName), 24);
        EXPECT_TRUE(QFontInfo(font).family().startsWith(QString::fromUtf8(c.family))) << c.postScriptName << " → "
                                                                                      << qPrintable(QFontInfo(font).family());
        EXPECT_EQ(font.weight() >= QFont::Bold, c.bold) << c.postScriptName;
    }
    EXPECT_FALSE(FontFaces::isKnown(QStringLiteral("NoSuchFace-Regular")));
}

}

namespace {

// The lists the font row offers: each family once, in code-point order, whatever foundries carry it.
TEST(FontFaces, FamiliesAreListedOnceInCodePointOrder)
{
    const QStringList families = FontFaces::families();
    ASSERT_FALSE(families.isEmpty());
    for (qsizetype i = 1; i < families.size(); ++i)
        EXPECT_LT(families.at(i - 1), families.at(i)) << qPrintable(families.at(i));
    EXPECT_EQ(families.count(QStringLiteral("Nimbus Sans")), 1);
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans")));
    for (const QString& family : families)
        EXPECT_FALSE(family.contains(QLatin1String(" ["))) << qPrintable(family);

    const QList<FontFaces::Face> faces = FontFaces::faces(QStringLiteral("DejaVu Sans"));
    const FontFaces::Face bold{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVuSans-Bold"), QStringLiteral("Bold")};
    EXPECT_TRUE(faces.contains(bold));
    // Picking a family picks its first face: the regular one, not the lightest.
    ASSERT_FALSE(faces.isEmpty());
    EXPECT_EQ(faces.first().postScript, QStringLiteral("DejaVuSans"));
    EXPECT_TRUE(FontFaces::faces(QStringLiteral("No Such Family")).isEmpty());
}

// A listed PostScript name is that very face, in the drawing too: before, a name outside the
// table was split at its dash and "DejaVuSansCondensed-Bold" looked for a family "DejaVuSansCondensed".
TEST(FontFaces, ListedNamesResolveToTheirOwnFace)
{
    const struct {
        const char* postScriptName;
        const char* family;
        const char* style;
    } cases[] = {
        {"DejaVuSans-Bold", "DejaVu Sans", "Bold"},
        {"DejaVuSansCondensed-Bold", "DejaVu Sans", "Condensed Bold"},
        {"NimbusRoman-Italic", "Nimbus Roman", "Italic"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.postScriptName);
        EXPECT_TRUE(FontFaces::isKnown(name)) << c.postScriptName;
        const QFontInfo info(FontFaces::font(name, 24));
        EXPECT_TRUE(info.family().startsWith(QString::fromUtf8(c.family))) << c.postScriptName << " → " << qPrintable(info.family());
        EXPECT_EQ(info.styleName(), QString::fromUtf8(c.style)) << c.postScriptName;
        const std::optional<FontFaces::Face> face = FontFaces::face(name);
        ASSERT_TRUE(face) << c.postScriptName;
        EXPECT_EQ(face->postScript, name);
        EXPECT_EQ(face->family, QString::fromUtf8(c.family));
    }
}

// A table name is shown as its stand-in's installed face; a name nobody has is no face.
TEST(FontFaces, TableNamesShowTheirStandInFace)
{
    const std::optional<FontFaces::Face> didot = FontFaces::face(QStringLiteral("Didot-Bold"));
    ASSERT_TRUE(didot);
    EXPECT_EQ(didot->family, QStringLiteral("GFS Didot"));
    EXPECT_EQ(didot->label, QStringLiteral("Bold"));
    EXPECT_FALSE(FontFaces::face(QStringLiteral("Foo-Bold")));
    EXPECT_FALSE(FontFaces::face(QString()));
}

}
