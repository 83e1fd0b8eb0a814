/*
 * Turns what the updater has to say into dialogs, and the user's choices back into callbacks. An
 * offer, a message or a progress bar is first built unshown, then handed to present(), which
 * closes the window before it, dresses the new one and shows it. Two pointers carry the state:
 * m_current is the window presented last, and m_progress is the download's bar, which present()
 * leaves open beside later messages until closeProgress() or the user closes it.
 */
#include "OrrinUpdates/WidgetUpdatePrompts.h"

#include "OrrinUpdates/UpdateProgressWindow.h"
#include "OrrinUpdates/UpdateWindowLayout.h"
#include "Platform/Desktop/FileReveal.h"

#include <QDesktopServices>
#include <QDialog>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace {

const QString windowTitle = QStringLiteral("Software Update");

}

WidgetUpdatePrompts::WidgetUpdatePrompts(std::function<void(const QString&)> reveal, std::function<void(const QString&)> open,
                                         Look look, Show show)
    : m_reveal(std::move(reveal))
    , m_open(std::move(open))
    , m_look(std::move(look))
    , m_show(std::move(show))
{
    if (!m_reveal) {
        // Made on first use and kept with these windows, never outliving the application.
        auto revealer = std::make_shared<std::unique_ptr<DBusFileRevealer>>();
        // The revealer sits behind a shared pointer because std::function needs a callable it can
        // copy, which a captured unique_ptr would prevent.
        m_reveal = [revealer](const QString& path) {
            if (!*revealer)
                *revealer = std::make_unique<DBusFileRevealer>();
            (*revealer)->reveal({path});
        };
    }
    // fromLocalFile() escapes characters such as "#" or "%" that would otherwise be read as part
    // of the URL's syntax.
    if (!m_open)
        m_open = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

WidgetUpdatePrompts::~WidgetUpdatePrompts()
{
    // Both pointers may name the same window; deleteLater() only queues the deletion, so calling
    // it twice does no harm. An offer still open answers "Remind Me Later" when it is destroyed,
    // which can be after this object is gone, so its callback must not depend on it.
    if (m_progress)
        m_progress->deleteLater();
    if (m_current)
        m_current->deleteLater();
}

void WidgetUpdatePrompts::dress(QDialog& window, const Look& look)
{
    window.setWindowTitle(windowTitle);
    // Their contents set their size: none is stretched or maximised.
    if (window.layout())
        window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    else
        window.setFixedSize(window.sizeHint().expandedTo(window.minimumSize()));
    // Runs last, so the look receives a window that already has its title and its size rule.
    if (look)
        look(window);
}

void WidgetUpdatePrompts::present(QDialog* window)
{
    // Closing an open offer answers it with "Remind Me Later" before the new window appears. The
    // progress bar is spared; m_progress still tracks it once m_current moves on.
    if (m_current && m_current != m_progress)
        m_current->close();
    // These windows are made without a parent, so closing is what frees them.
    window->setAttribute(Qt::WA_DeleteOnClose);
    dress(*window, m_look);
    m_current = window;
    // A given m_show replaces showing altogether: the window is not shown, raised or activated
    // here.
    if (m_show) {
        m_show(*window);
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

namespace {

QMessageBox* message(const QString& text, const QString& informative, QMessageBox::Icon icon = QMessageBox::Information)
{
    auto* box = new QMessageBox;
    box->setIcon(icon);
    box->setText(text);
    box->setInformativeText(informative);
    box->setTextFormat(Qt::PlainText);
    return box;
}

}

// Builds the offer without showing it. The two-argument arg() fills both places in one pass, so a
// "%2" inside a release title stays as it is.
QDialog* WidgetUpdatePrompts::makeOfferWindow(const UpdateFeed::Release& release, const QString& ourVersion,
                                              std::function<void(OfferAnswer)> answer)
{
    auto* dialog = new QDialog;
    dialog->setWindowTitle(windowTitle);
    // The question on a line of its own, so that no word of it is left alone on the next.
    QString line = QStringLiteral("%1 is available; you have %2.\nWould you like to download it now?")
                       .arg(release.title, ourVersion);
    // A release without a valid date simply loses this line. The time of day is dropped and the
    // date follows the user's locale.
    if (release.date.isValid())
        line += QStringLiteral("\nReleased %1.").arg(QLocale().toString(release.date.date(), QLocale::LongFormat));
    QList<QWidget*> column{UpdateWindowLayout::headline(QStringLiteral("A new version of Tessary is available.")),
                           UpdateWindowLayout::words(line)};
    // Stays null when there are no notes; lay() then gives the spare height to an empty row
    // instead of a part.
    QPlainTextEdit* notes = nullptr;
    if (!release.notes.isEmpty()) {
        // The notes come from outside: shown as text, never as markup.
        notes = new QPlainTextEdit(release.notes);
        notes->setReadOnly(true);
        notes->setMinimumSize(420, 180);
        column.append(notes);
    }
    // Skipping stands apart on the left; downloading is the default, on the right.
    auto* skip = new QPushButton(QStringLiteral("Skip This Version"));
    auto* later = new QPushButton(QStringLiteral("Remind Me Later"));
    auto* download = new QPushButton(QStringLiteral("Download"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(skip);
    buttons->addStretch(1);
    buttons->addWidget(later);
    buttons->addWidget(download);
    // Buttons in a dialog are auto-default, so a focused one would take over Enter. With that off
    // for these two, Enter stays with Download.
    for (QPushButton* button : {skip, later})
        button->setAutoDefault(false);
    download->setDefault(true);
    UpdateWindowLayout::lay(*dialog, column, buttons, notes);
    // Comes after lay(), which puts the button into this window; before that, the focus would not
    // be set within the dialog.
    download->setFocus();

    // One answer per window: closing it any way but a button is "Remind Me Later".
    auto answered = std::make_shared<bool>(false);
    // Each connection below holds its own copy of `give`, so the flag is shared between them; a
    // plain captured bool would allow one answer per copy. It is set before the callback runs
    // because the callback may present another window, which closes this one and comes back here
    // through finished().
    auto give = [answer = std::move(answer), answered](OfferAnswer choice) {
        if (*answered)
            return;
        *answered = true;
        answer(choice);
    };
    // The answer must come before close(). Closing emits finished(), which answers "Remind Me
    // Later", so the reverse order would turn a skip or a download into a reminder.
    QObject::connect(skip, &QPushButton::clicked, dialog, [give, dialog] { give(OfferAnswer::skipThisVersion); dialog->close(); });
    QObject::connect(later, &QPushButton::clicked, dialog, [give, dialog] { give(OfferAnswer::remindMeLater); dialog->close(); });
    QObject::connect(download, &QPushButton::clicked, dialog, [give, dialog] { give(OfferAnswer::download); dialog->close(); });
    QObject::connect(dialog, &QDialog::finished, dialog, [give] { give(OfferAnswer::remindMeLater); });
    // Covers a window deleted without being closed, as the destructor does, where finished() is
    // not emitted.
    QObject::connect(dialog, &QObject::destroyed, [give] { give(OfferAnswer::remindMeLater); });
    return dialog;
}

void WidgetUpdatePrompts::offer(const UpdateFeed::Release& release, const QString& ourVersion,
                                std::function<void(OfferAnswer)> answer)
{
    present(makeOfferWindow(release, ourVersion, std::move(answer)));
}

void WidgetUpdatePrompts::showProgress(const UpdateFeed::Release& release, std::function<void()> cancel)
{
    // Drops a bar left from an earlier download without calling that download's cancel.
    closeProgress();
    UpdateProgressWindow* dialog = makeProgressWindow(release);
    m_cancelConnection = QObject::connect(dialog, &UpdateProgressWindow::canceled, dialog, [cancel = std::move(cancel)] { cancel(); });
    // Set before present(), so progress() and closeProgress() already reach the window while
    // m_show runs.
    m_progress = dialog;
    present(dialog);
}

UpdateProgressWindow* WidgetUpdatePrompts::makeProgressWindow(const UpdateFeed::Release& release)
{
    return new UpdateProgressWindow(release.title);
}

void WidgetUpdatePrompts::progress(qint64 received, qint64 total)
{
    // Multiplies before dividing, since received / total alone would be 0 until the end: 2500000
    // of 10000000 gives 250 of 1000 steps. The clamp holds a count beyond the total at 1000 and
    // comes before the narrowing to int. With an unknown total, zero or less, the bar stays where
    // it was.
    if (m_progress && total > 0)
        m_progress->setValue(int(std::clamp<qint64>(received * UpdateProgressWindow::steps / total, 0, UpdateProgressWindow::steps)));
}

void WidgetUpdatePrompts::closeProgress()
{
    if (UpdateProgressWindow* dialog = m_progress) {
        // Cleared before closing, so a call that comes back during close() finds no bar and does
        // nothing.
        m_progress = nullptr;
        // Closing the window is not a cancel. Only our own connection goes: Qt's internal ones
        // (its accessibility and focus bookkeeping among them) must stay.
        QObject::disconnect(m_cancelConnection);
        // On a visible window this runs reject(), which still emits canceled(); with the
        // connection gone, `cancel` is not called.
        dialog->close();
    }
}

void WidgetUpdatePrompts::upToDate(const QString& ourVersion)
{
    present(makeUpToDateWindow(ourVersion));
}

QMessageBox* WidgetUpdatePrompts::makeUpToDateWindow(const QString& ourVersion)
{
    return message(QStringLiteral("You’re up to date."), QStringLiteral("Tessary %1 is the newest version available.").arg(ourVersion));
}

void WidgetUpdatePrompts::checkFailed(const QString& reason)
{
    present(makeCheckFailedWindow(reason));
}

QMessageBox* WidgetUpdatePrompts::makeCheckFailedWindow(const QString& reason)
{
    return message(QStringLiteral("Tessary couldn’t check for updates."), reason, QMessageBox::Warning);
}

void WidgetUpdatePrompts::downloaded(const UpdateFeed::Release& release, const QString& path)
{
    // Does not take the progress bar down, as present() spares it; that needs its own
    // closeProgress() call.
    present(makeDownloadedWindow(release, path, m_open, m_reveal));
}

QMessageBox* WidgetUpdatePrompts::makeDownloadedWindow(const UpdateFeed::Release& release, const QString& path,
                                                       std::function<void(const QString&)> openFile,
                                                       std::function<void(const QString&)> revealFile)
{
    QMessageBox* box = message(QStringLiteral("%1 has been downloaded.").arg(release.title),
                               QStringLiteral("Its signature was checked and it is saved as “%1” in your Downloads folder. "
                                              "Open it to install it.")
                                   .arg(QFileInfo(path).fileName()));
    QPushButton* open = box->addButton(QStringLiteral("Open"), QMessageBox::AcceptRole);
    QPushButton* reveal = box->addButton(QStringLiteral("Show in File Manager"), QMessageBox::ActionRole);
    // Close has the reject role, so Escape and the window's close button dismiss the box without
    // opening or revealing the file.
    box->addButton(QMessageBox::Close);
    box->setDefaultButton(open);
    // Buttons are told apart by pointer, so Close matches neither branch. The handlers and the
    // path are held by the connection, so the box does not need this object to stay alive.
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [openFile = std::move(openFile), revealFile = std::move(revealFile), open, reveal, path](QAbstractButton* button) {
        if (button == open && openFile)
            openFile(path);
        else if (button == reveal && revealFile)
            revealFile(path);
    });
    return box;
}

void WidgetUpdatePrompts::downloadFailed(const QString& reason, bool deletedAsUnverifiable)
{
    present(makeDownloadFailedWindow(reason, deletedAsUnverifiable));
}

QMessageBox* WidgetUpdatePrompts::makeDownloadFailedWindow(const QString& reason, bool deletedAsUnverifiable)
{
    // The flag only chooses the headline; no file is deleted here, and `reason` is shown under
    // either one.
    return message(deletedAsUnverifiable ? QStringLiteral("The update couldn’t be verified and was deleted.")
                                         : QStringLiteral("The update couldn’t be downloaded."),
                   reason, QMessageBox::Warning);
}
