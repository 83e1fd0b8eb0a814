/*
 * Pins the application's name and identifier, and requires some version.
 */
#include "Platform/Bundle/AppIdentity.h"

#include <gtest/gtest.h>

TEST(AppIdentity, NamesTheApplication)
{
    EXPECT_EQ(AppIdentity::name(), "Tessary");
    EXPECT_EQ(AppIdentity::identifier(), "org.tessary.Tessary");
    EXPECT_FALSE(AppIdentity::version().isEmpty());
}
