// The alerts and the updater's windows as the application shows them: dialogs to the desktop that
// offer neither minimise nor maximise, the application's icon where a stock symbol would stand,
// wide enough for their window title, and a title or a name too long for any box shortened in
// its middle. Each is drawn into the build folder's proofs, to be looked at.
#include "BrevixUI/Look/DialogLook.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/UIFont.h"
#include "BrevixUI/Quit/QuitAlerts.h"
#include "OrrinReports/CrashAlerts.h"
#include "OrrinUpdates/UpdateProgressWindow.h"
#include "OrrinUpdates/WidgetUpdatePrompts.h"
#include "support/QStringPrinting.h"
#include "support/WaitFor.h"
#include "support/widgets/ApplicationStyle.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string_view>

namespace {

const QString applicationName = QStringLiteral("Tessary");

class AlertLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QPixmap icon(64, 64);
        icon.fill(Qt::darkCyan);
        QGuiApplication::setWindowIcon(QIcon(icon));
        QGuiApplication::setApplicationDisplayName(applicationName);
        // The toolkit's windows in the application's font, as it sets it, so words wrap as they do.
        m_font = QApplication::font();
        QApplication::setFont(UIFont(13).widgetFont());
    }
    void TearDown() override
    {
        QGuiApplication::setWindowIcon(QIcon());
        QApplication::setFont(m_font);
    }
    QFont m_font;

    // The window as the desktop gets it: a dialog closed and moved only, its size its own.
    static void expectDialogWindow(QWidget& window)
    {
        EXPECT_EQ(window.windowType(), Qt::Dialog);
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "fixed size";
        if (auto* dialog = qobject_cast<QDialog*>(&window)) {
            EXPECT_GE(window.width(), DialogLook::widthForTitle(*dialog));
        }
    }
    // An alert's symbol is the application's icon, never an empty place for a stock one: a
    // message box's, or the one a window laid out as an alert keeps at its top left, as large.
    static void expectApplicationIcon(QWidget& window)
    {
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            EXPECT_FALSE(box->iconPixmap().isNull());
            auto* symbol = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
            ASSERT_TRUE(symbol);
            EXPECT_FALSE(symbol->pixmap().isNull());
            return;
        }
        auto* symbol = window.findChild<QLabel*>(QString::fromLatin1(DialogLook::iconSlot));
        ASSERT_TRUE(symbol) << "no place for the icon";
        EXPECT_EQ(symbol->pixmap().size(), QSize(DialogLook::alertIconSize, DialogLook::alertIconSize));
        // The words beside it: nothing level with it lies over it or to its left.
        for (QWidget* other : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != symbol && other->isVisible() && other->y() <= symbol->geometry().bottom()) {
                EXPECT_GT(other->x(), symbol->geometry().right()) << other->metaObject()->className();
            }
        EXPECT_GE(window.width(), DialogLook::alertWidth);
    }
    // No word is left alone on a line: every line of the window's words fits its label whole.
    static void expectWholeLines(QWidget& window)
    {
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->objectName().startsWith("qt_msgbox"))
                continue;
            const QFontMetrics metrics(label->font());
            for (const QString& line : label->text().split('\n'))
                EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
        }
    }
    // Two windows side by side, their tops level, to be looked at together.
    static void proofSideBySide(QWidget& left, QWidget& right, const QString& name)
    {
        for (QWidget* window : {&left, &right}) {
            useApplicationStyle(*window);
            DesignEnvironment::setDesignKitTheme(window, Snapshotter::proofTheme());
        }
        for (const bool dark : {true, false}) {
            QList<QImage> drawn;
            for (QWidget* window : {&left, &right}) {
                const std::optional<QByteArray> png = Snapshotter::render(*window, dark, window->width(), window->height());
                ASSERT_TRUE(png) << name.toStdString();
                drawn.append(QImage::fromData(*png));
            }
            const int gap = 48;
            QImage both(drawn[0].width() + gap + drawn[1].width(), std::max(drawn[0].height(), drawn[1].height()),
                        QImage::Format_RGB32);
            both.fill(dark ? Qt::black : Qt::white);
            QPainter painter(&both);
            painter.drawImage(0, 0, drawn[0]);
            painter.drawImage(drawn[0].width() + gap, 0, drawn[1]);
            painter.end();
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            both.save(&buffer, "PNG");
            QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
            Snapshotter::write(png, QStringLiteral(TESSARY_PROOF_FOLDER), name + (dark ? "-dark" : "-light"));
        }
    }
    static void proof(QWidget& window, const QString& name)
    {
        useApplicationStyle(window);
        DesignEnvironment::setDesignKitTheme(&window, Snapshotter::proofTheme());
        for (const bool dark : {true, false}) {
            const std::optional<QByteArray> png = Snapshotter::render(window, dark, window.width(), window.height());
            ASSERT_TRUE(png) << name.toStdString();
            QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
            Snapshotter::write(png, QStringLiteral(TESSARY_PROOF_FOLDER), name + (dark ? "-dark" : "-light"));
        }
    }
};

TEST_F(AlertLook, TheCrashOfferIsADialogWithTheApplicationsIcon)
{
    std::unique_ptr<QMessageBox> box(WidgetCrashAlerts::makeBox(
        "Tessary quit unexpectedly. Send report?", "The report goes by e-mail to support@tessary.org.", &DialogLook::alert));
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    expectDialogWindow(*box);
    expectApplicationIcon(*box);
    EXPECT_GE(box->width(), DialogLook::alertWidth);
    proof(*box, "crash-offer");
}

TEST_F(AlertLook, EachUpdateWindowIsADialogWideEnoughForItsTitle)
{
    UpdateFeed::Release release;
    release.title = "Tessary 1.2";
    release.shortVersion = "1.2";
    release.notes = "Smaller AVIF files.\nThe crop stage remembers its guide.";
    release.date = QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC);
    WidgetUpdatePrompts prompts([](const QString&) {}, [](const QString&) {}, &DialogLook::dialog);
    const struct
    {
        const char* name;
        std::function<void()> show;
    } windows[] = {
        {"update-offer", [&] { prompts.offer(release, "1.1", [](OfferAnswer) {}); }},
        {"update-progress", [&] { prompts.showProgress(release, [] {}); }},
        {"update-up-to-date", [&] { prompts.upToDate("1.1"); }},
        {"update-check-failed", [&] { prompts.checkFailed("The update server did not answer."); }},
        {"update-downloaded", [&] { prompts.downloaded(release, "/home/me/Downloads/Tessary-1.2.deb"); }},
        {"update-download-failed", [&] { prompts.downloadFailed("The connection was lost.", false); }},
        {"update-unverified", [&] { prompts.downloadFailed("Its signature does not match.", true); }},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        window.show();
        QWidget* shown = prompts.currentWindow();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        EXPECT_EQ(shown->windowTitle(), "Software Update");
        expectDialogWindow(*shown);
        expectApplicationIcon(*shown);
        if (!qobject_cast<QMessageBox*>(shown))
            expectWholeLines(*shown);
        proof(*shown, QString::fromLatin1(window.name));
        prompts.closeProgress();
    }
}

namespace {

// Where the words of `label` start in `window` as drawn: the top left corner of the ink that
// differs from the window's background under the label. Null when nothing is drawn there.
QPoint wordsStart(QWidget& window, const QLabel& label)
{
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = image.devicePixelRatio();
    const QRect box(label.mapTo(&window, QPoint(0, 0)), label.size());
    const QRgb ground = image.pixel(int(box.left() * dpr), int(box.top() * dpr));
    const auto differs = [ground](QRgb c) {
        return std::abs(qRed(c) - qRed(ground)) + std::abs(qGreen(c) - qGreen(ground)) + std::abs(qBlue(c) - qBlue(ground)) > 120;
    };
    int left = INT_MAX, top = INT_MAX;
    for (int y = int(box.top() * dpr); y < int((box.bottom() + 1) * dpr); ++y)
        for (int x = int(box.left() * dpr); x < int((box.right() + 1) * dpr); ++x)
            if (differs(image.pixel(x, y))) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return left == INT_MAX ? QPoint() : QPoint(int(left / dpr), int(top / dpr));
}

// The labels of a window laid out as an alert, top to bottom: its headline first.
QList<QLabel*> wordsOf(QWidget& window)
{
    QList<QLabel*> labels;
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            labels.append(label);
    std::sort(labels.begin(), labels.end(), [&window](QLabel* a, QLabel* b) {
        return a->mapTo(&window, QPoint()).y() < b->mapTo(&window, QPoint()).y();
    });
    return labels;
}

}

// The offer's and the progress window's words start where an alert's do: their headline where an
// alert's message starts (with the same words in both, over the explanation of the alert that
// follows a download), and the offer's question where an alert's explanation starts, across and
// down.
TEST_F(AlertLook, TheUpdaterWindowsWordsLineUpWithAnAlertsWords)
{
    UpdateFeed::Release release;
    release.title = "Tessary 1.2";
    release.notes = "Smaller AVIF files.";
    const auto alertSaying = [](const QString& message, const QString& explanation) {
        auto box = std::make_unique<QMessageBox>(QMessageBox::Information, QString(), message);
        box->setInformativeText(explanation);
        box->setTextFormat(Qt::PlainText);
        DialogLook::alert(*box);
        return box;
    };
    const struct
    {
        const char* name;
        std::unique_ptr<QDialog> window;
    } windows[] = {
        {"offer", std::unique_ptr<QDialog>(WidgetUpdatePrompts::makeOfferWindow(release, "1.1", [](OfferAnswer) {}))},
        {"progress", std::unique_ptr<QDialog>(WidgetUpdatePrompts::makeProgressWindow(release))},
    };
    for (const auto& [name, window] : windows) {
        SCOPED_TRACE(name);
        WidgetUpdatePrompts::dress(*window, &DialogLook::dialog);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QList<QLabel*> words = wordsOf(*window);
        ASSERT_FALSE(words.isEmpty());
        const std::unique_ptr<QMessageBox> downloaded(
            WidgetUpdatePrompts::makeDownloadedWindow(release, "/home/me/Downloads/tessary_1.2_amd64.deb", {}, {}));
        const std::unique_ptr<QMessageBox> alert =
            alertSaying(words[0]->text(), words.size() > 1 ? words[1]->text() : downloaded->informativeText());
        alert->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert.get()));
        const QList<QLabel*> alertWords = wordsOf(*alert);
        ASSERT_GE(alertWords.size(), 2);
        const QPoint headline = wordsStart(*window, *words[0]);
        const QPoint message = wordsStart(*alert, *alertWords[0]);
        EXPECT_LE((headline - message).manhattanLength(), 1)
            << "the headline starts at " << headline.x() << "," << headline.y() << ", an alert's message at "
            << message.x() << "," << message.y();
        if (std::string_view(name) == "progress")
            proofSideBySide(*window, *alert, QStringLiteral("update-progress-beside-alert"));
        if (words.size() > 1) {
            const QPoint question = wordsStart(*window, *words[1]);
            const QPoint explanation = wordsStart(*alert, *alertWords[1]);
            EXPECT_LE((question - explanation).manhattanLength(), 1)
                << "the words under it start at " << question.x() << "," << question.y()
                << ", an alert's explanation at " << explanation.x() << "," << explanation.y();
        }
    }
}

// Two questions at once: the crash offer that comes a moment after the window, over the quit
// question asked in that moment. Each minimised as the window manager does it comes back, the
// offer staying the one in front; each still answers, the offer first.
TEST_F(AlertLook, TwoQuestionsAtOnceBothComeBackWhenMinimisedAndAnswerInTurn)
{
    QuitQuestion::Facts facts;
    facts.hasModel = true;
    facts.unsaved = 1;
    const std::optional<QuitQuestion> quitQuestion = QuitQuestion::compose(facts);
    ASSERT_TRUE(quitQuestion);
    const auto minimise = [](QWidget* window) {
        ASSERT_TRUE(window && window->windowHandle());
        window->windowHandle()->setWindowState(Qt::WindowMinimized);
    };
    const auto backOnScreen = [](QWidget* window) {
        return waitFor([window] { return window->isVisible() && !window->isMinimized()
                                         && !window->windowHandle()->windowStates().testFlag(Qt::WindowMinimized); }, 5000);
    };
    CrashAnswer sends = CrashAnswer::send;
    QPointer<QWidget> quit, offer;
    QTimer::singleShot(0, [&] {
        quit = QApplication::activeModalWidget();
        QTimer::singleShot(0, [&] {
            offer = QApplication::activeModalWidget();
            ASSERT_TRUE(offer && offer != quit);
            minimise(quit);
            EXPECT_TRUE(backOnScreen(quit)) << "the quit question stayed minimised under the offer";
            minimise(offer);
            EXPECT_TRUE(backOnScreen(offer)) << "the offer stayed minimised";
            EXPECT_EQ(QApplication::activeModalWidget(), offer.data()) << "the offer is no longer the one in front";
            QTest::keyClick(offer, Qt::Key_Escape);
        });
        sends = WidgetCrashAlerts(&DialogLook::alert).askToSend("Tessary quit unexpectedly. Send report?", "Reports go by e-mail.");
        ASSERT_TRUE(quit);
        EXPECT_TRUE(quit->isVisible() && !quit->isMinimized());
        EXPECT_EQ(QApplication::activeModalWidget(), quit.data());
        QTest::keyClick(quit, Qt::Key_Escape);
    });
    EXPECT_FALSE(WidgetQuitAlerts().confirmQuit(*quitQuestion)) << "Escape on the quit question is Cancel";
    EXPECT_EQ(sends, CrashAnswer::dontSend) << "Escape on the offer is Don’t Send";
}

// A title of 200 characters, a folder's name in an alert's message as one long word, and titles
// that fit: the long ones are shortened in their middle to the widest the box goes, keeping both
// ends; the others stay as they are.
TEST_F(AlertLook, TitlesAndNamesTooLongForAnyBoxAreShortenedInTheirMiddle)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QString longWord = "Client-" + QString(186, 'x') + "-final";
    ASSERT_EQ(longWord.size(), 199);
    const QString spaced = QString("Photographs from the summer fair ").repeated(6).left(200);
    const int width = DialogLook::widestAlertLine;

    struct Case
    {
        QString text;
        bool shortened;
    };
    for (const Case& c : {Case{"Stop watching “Inbox”?", false}, Case{spaced, false},
                          Case{"Stop watching “" + longWord + "”?", true}}) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        const QString shown = DialogLook::withWordsWithin(c.text, bold, width);
        EXPECT_EQ(shown != c.text, c.shortened);
        for (const QString& word : shown.split(' '))
            EXPECT_LE(metrics.horizontalAdvance(word), width);
        if (c.shortened) {
            EXPECT_TRUE(shown.startsWith("Stop watching “Client-"));
            EXPECT_TRUE(shown.endsWith("-final”?"));
            EXPECT_TRUE(shown.contains(QChar(0x2026)));
        }
    }

    // A window title: its own part shortened so that it and the application's name fit.
    const QString title = longWord.left(200);
    const QString fitted = DialogLook::titleWithin(title, bold, DialogLook::widestTitleBar);
    EXPECT_LE(metrics.horizontalAdvance(fitted + " — " + applicationName), DialogLook::widestTitleBar);
    EXPECT_TRUE(fitted.startsWith("Client-") && fitted.endsWith("-final") && fitted.contains(QChar(0x2026)));
    EXPECT_EQ(DialogLook::titleWithin("Software Update", bold, DialogLook::widestTitleBar), "Software Update");

    // In a real alert, the box stays within the widest it goes and shows both ends of the name.
    QMessageBox box(QMessageBox::Warning, QString(), "Stop watching “" + longWord + "”?");
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText("The folder and its files stay where they are.");
    DialogLook::alert(box);
    box.setWindowTitle(title);
    DialogLook::window(box);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_LE(box.width(), DialogLook::widestTitleBar + 2 * DialogLook::alertIconSize);
    EXPECT_TRUE(box.text().endsWith("-final”?"));
    EXPECT_LE(metrics.horizontalAdvance(box.windowTitle() + " — " + applicationName), DialogLook::widestTitleBar);
    proof(box, "alert-long-name");
}

}
