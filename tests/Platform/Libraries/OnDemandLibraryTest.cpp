/*
 * Asks for a library that can't be loaded, a system one and one of the program's own, checking the
 * error sentence, a looked-up function and the module path.
 */
#include "Platform/Libraries/OnDemandLibrary.h"

#include <gtest/gtest.h>

#include <zlib.h>

TEST(OnDemandLibrary, AMissingLibraryIsASentenceWithTheLoadersReasonEveryTimeItIsAsked)
{
    OnDemandLibrary library("libtessary-not-installed.so.7");
    const std::optional<QString> missing = library.missing();
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->startsWith(QStringLiteral("A library this picture needs couldn't be loaded (libtessary-not-installed.so.7")))
        << missing->toStdString();
    EXPECT_TRUE(missing->endsWith(QStringLiteral(").")));
    // Compares the whole sentence, so a second call must repeat the reason too.
    EXPECT_EQ(library.missing(), missing);
}

TEST(OnDemandLibrary, AnInstalledLibraryGivesItsOwnFunctions)
{
    OnDemandLibrary library("libz.so.1");
    EXPECT_FALSE(library.missing());
    const auto version = library.function<const char* (*)()>("zlibVersion");
    ASSERT_NE(version, nullptr);
    // The directly linked zlib gives the expected text; contents are compared, not pointers.
    EXPECT_STREQ(version(), zlibVersion());
}

TEST(OnDemandLibrary, TheProgramsOwnModulesAreFoundInTheBuild)
{
    const QByteArray path = OnDemandLibrary::programModule("tessary-pdfpages.so");
    EXPECT_TRUE(path.endsWith("/tessary-pdfpages.so"));
    EXPECT_FALSE(OnDemandLibrary(path).missing());
}
