// The browser's side of the capture without a browser: the pipe's NUL-ended framing with its cap,
// the browser's command line, and how the protocol's answers to an evaluation are read.
#include "SpecDiffKit/ChromiumPage.h"
#include "SpecDiffKit/DevToolsFrames.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace SpecDiff;

TEST(DevToolsFrames, SplitsMessagesAtNulsAcrossPiecesAndDropsThoseOverTheCap)
{
    DevToolsFrames frames(8);
    EXPECT_EQ(frames.feed(QByteArrayView("{\"a\"", 4)), QList<QByteArray>());
    EXPECT_EQ(frames.feed(QByteArrayView(":1}\0{}\0{", 8)), (QList<QByteArray>{"{\"a\":1}", "{}"}));
    // "{12345678": over the cap, dropped up to its NUL wherever the pieces break, and counted.
    EXPECT_EQ(frames.feed(QByteArrayView("12345", 5)), QList<QByteArray>());
    EXPECT_EQ(frames.feed(QByteArrayView("678\0", 4)), QList<QByteArray>());
    EXPECT_EQ(frames.takeDropped(), 1);
    EXPECT_EQ(frames.takeDropped(), 0);
    // Exactly the cap is kept; an empty message is a message.
    EXPECT_EQ(frames.feed(QByteArrayView("12345678\0\0", 10)), (QList<QByteArray>{"12345678", ""}));
}

TEST(ChromiumPage, TheSandboxIsOffOnlyAsRootAndNoFlagWidensWhatAPageMayRead)
{
    const QStringList user = ChromiumPage::arguments(QStringLiteral("/tmp/p"), QSize(1440, 1100), false);
    const QStringList root = ChromiumPage::arguments(QStringLiteral("/tmp/p"), QSize(1440, 1100), true);
    EXPECT_FALSE(user.contains(QStringLiteral("--no-sandbox")));
    EXPECT_TRUE(root.contains(QStringLiteral("--no-sandbox")));
    for (const QString& argument : {QStringLiteral("--headless"), QStringLiteral("--remote-debugging-pipe"),
                                    QStringLiteral("--user-data-dir=/tmp/p"), QStringLiteral("--hide-scrollbars"),
                                    QStringLiteral("--window-size=1440,1100")})
        EXPECT_TRUE(user.contains(argument)) << argument.toStdString();
    for (const QString& argument : user)
        EXPECT_FALSE(argument.contains(QStringLiteral("allow-file-access")) || argument.contains(QStringLiteral("web-security")))
            << argument.toStdString();
}

TEST(ChromiumPage, ReadsAnEvaluationsAnswer)
{
    const auto read = [](const char* json) {
        return ChromiumPage::evaluation(QJsonDocument::fromJson(json).object());
    };
    EXPECT_EQ(read(R"({"id":5,"result":{"result":{"type":"string","value":"{\"facts\":{}}"}}})"),
              (Evaluation{QStringLiteral("{\"facts\":{}}"), {}}));
    EXPECT_EQ(read(R"({"id":5,"result":{"result":{"type":"undefined"}}})"), Evaluation{});
    EXPECT_EQ(read(R"({"id":5,"result":{"result":{"type":"number","value":3}}})"), Evaluation{});
    // The exception's first line, without its stack; the details' text when it has no description.
    EXPECT_EQ(read(R"({"id":5,"result":{"result":{"type":"object"},"exceptionDetails":{"text":"Uncaught",
                  "exception":{"description":"TypeError: window.__specDump is not a function\n    at <anonymous>:1:28"}}}})"),
              (Evaluation{std::nullopt, QStringLiteral("TypeError: window.__specDump is not a function")}));
    EXPECT_EQ(read(R"({"id":5,"result":{"exceptionDetails":{"text":"Uncaught"}}})"),
              (Evaluation{std::nullopt, QStringLiteral("Uncaught")}));
    EXPECT_EQ(read(R"({"id":5,"error":{"code":-32000,"message":"Execution context was destroyed."}})"),
              (Evaluation{std::nullopt, QStringLiteral("Execution context was destroyed.")}));
}
