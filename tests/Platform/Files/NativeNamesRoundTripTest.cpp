#include "Platform/Files/NativeNames.h"

#include <gtest/gtest.h>

#include <QList>

TEST(NativeNamesRoundTrip, AnyBytesComeBackAsTheyWere)
{
    const QList<QByteArray> names = {
        "plain.jpg",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7.jpg", // valid two-, three- and four-byte UTF-8
        "snap\xff\xfe.jpg",                              // bytes that are never UTF-8
        "latin1-caf\xe9.jpg",                            // another locale's name
        "overlong-\xc0\xaf.jpg",
        "surrogate-\xed\xa0\x80.jpg",
        "beyond-\xf4\x90\x80\x80.jpg",
        "cut-\xe2\x82",
        "stray-\x80\xbf.jpg",
    };
    for (const QByteArray& name : names) {
        const QString decoded = NativeNames::decode(name);
        EXPECT_EQ(NativeNames::encode(decoded), name) << name.toHex().constData();
    }
}

TEST(NativeNamesRoundTrip, ValidUtf8ReadsAsTheTextItIs)
{
    const QByteArray name = "caf\xc3\xa9 \xf0\x9f\x93\xb7.jpg";
    EXPECT_EQ(NativeNames::decode(name), QString::fromUtf8(name));
    EXPECT_EQ(NativeNames::encode(QString::fromUtf8(name)), name);
    // Bytes that are no text stay apart from any text: two names never decode alike.
    EXPECT_NE(NativeNames::decode("a\xff.jpg"), NativeNames::decode("a\xef\xbf\xbd.jpg"));
}
