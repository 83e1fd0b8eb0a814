/*
 * Takes the question asked on quitting from bare counts to a finished message box. compose() turns
 * the facts into a message and an informative text, or into nothing when the app may quit at once;
 * makeBox() puts those texts into a box, and confirms() tells from the button clicked last whether
 * to quit. The first two tests look at the composed result alone, the last one clicks the box's
 * buttons without showing it.
 */
#include "BrevixUI/Quit/QuitQuestion.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(QuitQuestion, NamesWhatWouldBeLost)
{
    using Facts = QuitQuestion::Facts;
    // The first two sentences end in a space, because the expected texts are joined from them with
    // nothing in between.
    const QString discards = QStringLiteral("Quitting now discards the compressed copies. ");
    const QString pickedUp = QStringLiteral("The watched folder picks its files up again next time the app opens. ");
    const QString untouched = QStringLiteral("Your originals are untouched either way.");
    struct Row
    {
        const char* what;
        Facts facts;
        QString message;
        QString informative;
    };
    // The facts are, in order: a model exists, work is running, images pending, images unsaved,
    // images a watched folder has in hand. So {true, true, 2, 3, 1} speaks of 2 and of 1, and the
    // 3 is left out.
    const Row rows[] = {
        {"one unsaved", {true, false, 0, 1, 0}, "1 image is compressed but not saved.", discards + untouched},
        {"two unsaved", {true, false, 0, 2, 0}, "2 images are compressed but not saved.", discards + untouched},
        {"running: counts the pending, never the unsaved",
         {true, true, 2, 3, 1},
         "Still compressing 2 images, and a watched folder still has 1 image in hand.",
         discards + pickedUp + untouched},
        {"no model, one watched", {false, false, 0, 0, 1}, "A watched folder still has 1 image in hand.",
         pickedUp + untouched},
        {"running with nothing queued (a save) names the unsaved copies",
         {true, true, 0, 1, 0},
         "1 image is compressed but not saved.",
         discards + untouched},
        {"running, one pending, one unsaved", {true, true, 1, 1, 0}, "Still compressing 1 image.", discards + untouched},
    };
    for (const Row& row : rows) {
        const std::optional<QuitQuestion> question = QuitQuestion::compose(row.facts);
        // Ends the test here when there is no question, since the next lines read through the
        // optional.
        ASSERT_TRUE(question) << row.what;
        EXPECT_EQ(question->message, row.message) << row.what;
        EXPECT_EQ(question->informative, row.informative) << row.what;
    }
}

TEST(QuitQuestion, NothingUnsavedAndNothingWatchedQuitsAtOnce)
{
    EXPECT_FALSE(QuitQuestion::compose({}));
    EXPECT_FALSE(QuitQuestion::compose({true, true, 5, 0, 0})) << "running work alone never asks";
    EXPECT_FALSE(QuitQuestion::compose({false, false, 0, 4, 0})) << "without a model nothing is unsaved";
}

TEST(QuitQuestion, QuitAnywayIsTheDefaultAndEscapeCancels)
{
    // Read without a check: these are the facts of the first row above, which do give a question.
    const QuitQuestion question = *QuitQuestion::compose({true, false, 0, 1, 0});
    std::unique_ptr<QMessageBox> box(question.makeBox());
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon); // the application's icon, when it has one, not a stock symbol
    EXPECT_EQ(box->text(), question.message);
    EXPECT_EQ(box->informativeText(), question.informative);
    const QList<QAbstractButton*> buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Quit Anyway"));
    EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Cancel"));

    // click() runs its handlers before it returns, so no event loop is needed. The same box is
    // clicked twice, and the second answer has to replace the first.
    box->escapeButton()->click();
    EXPECT_FALSE(QuitQuestion::confirms(*box));
    box->defaultButton()->click();
    EXPECT_TRUE(QuitQuestion::confirms(*box));
}

}
