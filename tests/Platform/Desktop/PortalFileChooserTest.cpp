// What the desktop's file chooser is asked through its portal and what is read from its answer.
#include "Platform/Desktop/PortalFileChooser.h"

#include <QDBusMetaType>
#include <QMetaType>

#include <gtest/gtest.h>

using namespace PortalFileChooser;

TEST(PortalFileChooser, OptionsCarryTheTokenTheWordsAndTheFiltersInThePortalsTypes)
{
    Request open;
    open.title = QStringLiteral("Choose a logo");
    open.acceptLabel = QStringLiteral("Use");
    open.filters = {{QStringLiteral("Files"), {QStringLiteral("*.png"), QStringLiteral("*.svg")}}};
    const QVariantMap o = options(open, QStringLiteral("tessary7"));
    EXPECT_EQ(o.value("handle_token").toString(), "tessary7");
    EXPECT_TRUE(o.value("modal").toBool());
    EXPECT_EQ(o.value("accept_label").toString(), "Use");
    // Options that weren't asked for are left out, not sent as false or empty.
    EXPECT_FALSE(o.contains("multiple"));
    EXPECT_FALSE(o.contains("current_name"));
    // D-Bus arguments must match the expected signature exactly, and a custom type has one only
    // once it is registered, so these types must be registered by now. Filters are an array of
    // name and pattern list, each pattern being a number and a string; current_filter is a single
    // element of that array.
    EXPECT_EQ(QString::fromLatin1(QDBusMetaType::typeToSignature(o.value("filters").metaType())), "a(sa(us))");
    EXPECT_EQ(QString::fromLatin1(QDBusMetaType::typeToSignature(o.value("current_filter").metaType())), "(sa(us))");

    Request save;
    save.save = true;
    save.multiple = true; // means nothing to a save
    save.currentName = QStringLiteral("Web.brevixpreset");
    const QVariantMap s = options(save, QStringLiteral("t"));
    EXPECT_EQ(s.value("current_name").toString(), "Web.brevixpreset");
    EXPECT_FALSE(s.contains("multiple"));
    EXPECT_FALSE(s.contains("filters"));
    EXPECT_FALSE(s.contains("accept_label"));

    Request many;
    many.multiple = true;
    EXPECT_TRUE(options(many, QStringLiteral("t")).value("multiple").toBool());
}

TEST(PortalFileChooser, AnswersGiveLocalPathsOnlyAndNothingWhenCancelled)
{
    // The second address isn't a local file and is dropped without disturbing the order; %20 in
    // the first is decoded to a space.
    const QVariantMap results{{"uris", QStringList{"file:///home/a/p%20one.jpg", "https://example.org/x.jpg",
                                                    "file:///home/a/two.png"}}};
    EXPECT_EQ(paths(0, results), (QStringList{"/home/a/p one.jpg", "/home/a/two.png"}));
    // Codes 1 and 2 give nothing even though the same results still hold uris.
    EXPECT_TRUE(paths(1, results).isEmpty()); // cancelled
    EXPECT_TRUE(paths(2, results).isEmpty()); // ended otherwise
    EXPECT_TRUE(paths(0, {}).isEmpty());
}

TEST(PortalFileChooser, TheParentIsNamedForX11Only)
{
    // The id is written in hexadecimal without 0x. A zero id or another platform gives an empty
    // string, which means no parent.
    EXPECT_EQ(windowIdentifier("xcb", 0x3a00007), "x11:3a00007");
    EXPECT_EQ(windowIdentifier("xcb", 0), "");
    EXPECT_EQ(windowIdentifier("wayland", 12), "");
    EXPECT_EQ(windowIdentifier("offscreen", 12), "");
}

// A folder panel asks for a folder, with its check box as the portal's one boolean choice; the
// answer's choices come back by id, whether the bus handed them over as an argument or as values.
TEST(PortalFileChooser, AFolderPanelCarriesItsCheckBoxAsAChoice)
{
    Request folder;
    folder.directory = true;
    folder.checkBox = Request::CheckBox{QStringLiteral("alwaysSaveHere"), QStringLiteral("Always save here"), true};
    const QVariantMap o = options(folder, QStringLiteral("t"));
    EXPECT_TRUE(o.value("directory").toBool());
    // The choice travels as two strings, a list of string pairs and a final string.
    EXPECT_EQ(QString::fromLatin1(QDBusMetaType::typeToSignature(o.value("choices").metaType())), "a(ssa(ss)s)");
    EXPECT_FALSE(options(Request{}, QStringLiteral("t")).contains("choices"));
    EXPECT_FALSE(options(Request{}, QStringLiteral("t")).contains("directory"));

    // Values stay text, so false is the string "false" and the caller has to convert it; ids the
    // request never used, such as other, are kept.
    const QList<QPair<QString, QString>> answered{{"alwaysSaveHere", "false"}, {"other", "x"}};
    EXPECT_EQ(choices({{"choices", QVariant::fromValue(answered)}}),
              (QMap<QString, QString>{{"alwaysSaveHere", "false"}, {"other", "x"}}));
    EXPECT_TRUE(choices({}).isEmpty());
}
