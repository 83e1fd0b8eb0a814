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
