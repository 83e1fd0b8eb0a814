/*
 * Drives the pasteboard against the real application clipboard, from both sides: a helper plays
 * another program's copy, and the pasteboard's own writes are read back through Qt. All tests
 * share that one clipboard, so each puts its own content there before reading. Desktop formats are
 * expected to come back as the pasteboard's own types, and local files as plain paths. The last
 * test needs no clipboard and checks only how a session is classified.
 */
#include "Platform/Pasteboard/SystemPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Another application's copy, as the desktop hands it to us.
void copyElsewhere(const QMap<QString, QByteArray>& formats)
{
    // The clipboard takes ownership in setMimeData, so nothing here deletes the object.
    auto* mime = new QMimeData;
    for (auto it = formats.begin(); it != formats.end(); ++it)
        mime->setData(it.key(), it.value());
    QGuiApplication::clipboard()->setMimeData(mime);
}

TEST(SystemPasteboard, ReadsWritesAndCountsTheApplicationClipboard)
{
    SystemPasteboard pasteboard;
    const qint64 before = pasteboard.changeCount();
    const QByteArray png("\x89PNG pretend", 12);

    copyElsewhere({ { "image/png", png }, { "text/uri-list", "file:///home/me/shot.png\r\n" } });
    // Only growth is checked, so one copy may raise the count by more than one.
    EXPECT_GT(pasteboard.changeCount(), before);
    EXPECT_EQ(pasteboard.types(), QStringList({ PasteboardType::png, PasteboardType::fileURL }));
    EXPECT_EQ(pasteboard.data(PasteboardType::png), png);
    EXPECT_FALSE(pasteboard.data(PasteboardType::jpeg));
    EXPECT_FALSE(pasteboard.holdsOwnWrite());

    // A web address is no copied file; the file managers' own marks are.
    copyElsewhere({ { "image/png", png }, { "text/uri-list", "https://example.org/a.png\r\n" } });
    EXPECT_EQ(pasteboard.types(), QStringList { PasteboardType::png });
    copyElsewhere({ { "x-special/gnome-copied-files", "copy\nfile:///home/me/a.png" } });
    EXPECT_EQ(pasteboard.types(), QStringList { PasteboardType::fileURL });

    const qint64 beforeWrite = pasteboard.changeCount();
    pasteboard.clearContents();
    // A cleared clipboard gives no list at all, which differs from the empty list expected further
    // down.
    EXPECT_FALSE(pasteboard.types());
    ASSERT_TRUE(pasteboard.setData("jpeg bytes", PasteboardType::jpeg));
    EXPECT_GT(pasteboard.changeCount(), beforeWrite);
    EXPECT_EQ(pasteboard.types(), QStringList { PasteboardType::jpeg });
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), QStringList { "image/jpeg" });
    EXPECT_EQ(pasteboard.data(PasteboardType::jpeg), "jpeg bytes");
    EXPECT_TRUE(pasteboard.holdsOwnWrite());
    // A type outside the supported ones is refused, and the write is reported as failed.
    EXPECT_FALSE(pasteboard.setData("x", "public.utf8-plain-text"));

    QGuiApplication::clipboard()->setText("later copy");
    EXPECT_FALSE(pasteboard.holdsOwnWrite());
    // Text is present but in no type the pasteboard reports, so the list exists and is empty.
    EXPECT_EQ(pasteboard.types(), QStringList {});
    EXPECT_EQ(pasteboard.access(), Pasteboard::Access::granted);
}

TEST(SystemPasteboard, PasteReadsTheLocalFilesOfACopiedListAndSeesAPicturesBytes)
{
    SystemPasteboard pasteboard;
    // The web address between the two files is skipped, the order of the rest is kept, and %20 is
    // decoded to a space.
    copyElsewhere({ { "text/uri-list", "file:///home/me/a.jpg\r\nhttps://example.org/b.png\r\nfile:///home/me/c%20d.png\r\n" } });
    EXPECT_EQ(pasteboard.filePaths(), QStringList({ "/home/me/a.jpg", "/home/me/c d.png" }));
    EXPECT_FALSE(pasteboard.offersImage());

    // The first line is the verb, not a file, so two paths come out of three lines.
    copyElsewhere({ { "x-special/gnome-copied-files", "copy\nfile:///home/me/a.png\nfile:///home/me/b.png" } });
    EXPECT_EQ(pasteboard.filePaths(), QStringList({ "/home/me/a.png", "/home/me/b.png" }));

    copyElsewhere({ { "image/webp", "pretend" } });
    EXPECT_TRUE(pasteboard.filePaths().isEmpty());
    EXPECT_TRUE(pasteboard.offersImage());

    QGuiApplication::clipboard()->setText("just words");
    EXPECT_FALSE(pasteboard.offersImage());
}

TEST(SystemPasteboard, OnlyAWaylandSessionHidesTheClipboardInTheBackground)
{
    struct Row {
        const char* platform;
        const char* waylandDisplay;
        bool focusOnly;
    };
    // A wayland platform name decides alone, even with an empty display. For xcb and offscreen a
    // set display changes nothing, while eglfs follows the display: true with wayland-0, false
    // without.
    for (const Row& row : { Row { "wayland", "wayland-0", true }, Row { "wayland-egl", "", true },
             Row { "xcb", "wayland-0", false }, Row { "xcb", "", false }, Row { "offscreen", "wayland-0", false },
             Row { "eglfs", "wayland-0", true }, Row { "eglfs", "", false } }) {
        EXPECT_EQ(SystemPasteboard::isFocusOnlySession(row.platform, row.waylandDisplay), row.focusOnly)
            << row.platform << " " << row.waylandDisplay;
    }
}

}
