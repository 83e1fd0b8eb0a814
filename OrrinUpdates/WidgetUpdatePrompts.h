// The updater's windows: the offer of a newer release (its notes as plain text, "Skip This
// Version", "Remind Me Later", "Download"), the download's progress with Cancel, "You’re up to
// date.", a failed check, the verified download ("Open", "Show in File Manager") and a download
// that failed or was deleted as unverifiable. The offer and the progress are laid out as the
// message boxes are (UpdateWindowLayout), so each window shows the application's icon beside its
// words once dressed. None is modal: the application goes on meanwhile.
#pragma once

#include "OrrinUpdates/UpdatePrompts.h"

#include <QPointer>

#include <functional>

class QDialog;
class QMessageBox;
class QWidget;
class UpdateProgressWindow;

class WidgetUpdatePrompts : public UpdatePrompts
{
public:
    // Dresses each window as the application's dialogs look (the alerts' icon, a dialog's
    // window), titled already, before it shows.
    using Look = std::function<void(QDialog&)>;
    // Shows a dressed window where the application's alerts open (over the window the user works
    // in) and in front; without one, the window shows where the toolkit puts it.
    using Show = std::function<void(QWidget&)>;

    // `reveal` shows a file in the file manager; `open` hands a file to the desktop's handler
    // for its type (both default to the desktop's own).
    WidgetUpdatePrompts(std::function<void(const QString&)> reveal = {}, std::function<void(const QString&)> open = {},
                        Look look = {}, Show show = {});
    ~WidgetUpdatePrompts() override;

    void offer(const UpdateFeed::Release& release, const QString& ourVersion, std::function<void(OfferAnswer)> answer) override;
    void showProgress(const UpdateFeed::Release& release, std::function<void()> cancel) override;
    void progress(qint64 received, qint64 total) override;
    void closeProgress() override;
    void upToDate(const QString& ourVersion) override;
    void checkFailed(const QString& reason) override;
    void downloaded(const UpdateFeed::Release& release, const QString& path) override;
    void downloadFailed(const QString& reason, bool deletedAsUnverifiable) override;

    // The window on show, for the live checks and tests.
    QWidget* currentWindow() const { return m_current; }

    // Each window on its own, built and not shown: what the methods above show.
    static QDialog* makeOfferWindow(const UpdateFeed::Release& release, const QString& ourVersion,
                                    std::function<void(OfferAnswer)> answer);
    static UpdateProgressWindow* makeProgressWindow(const UpdateFeed::Release& release);
    static QMessageBox* makeUpToDateWindow(const QString& ourVersion);
    static QMessageBox* makeCheckFailedWindow(const QString& reason);
    // "Open" and "Show in File Manager" call `open` and `reveal` with the path.
    static QMessageBox* makeDownloadedWindow(const UpdateFeed::Release& release, const QString& path,
                                             std::function<void(const QString&)> open,
                                             std::function<void(const QString&)> reveal);
    static QMessageBox* makeDownloadFailedWindow(const QString& reason, bool deletedAsUnverifiable);
    // A window as it is shown: titled "Software Update", its size its contents', dressed by `look`.
    static void dress(QDialog& window, const Look& look);

private:
    void present(QDialog* window);

    std::function<void(const QString&)> m_reveal;
    std::function<void(const QString&)> m_open;
    Look m_look;
    Show m_show;
    QPointer<QWidget> m_current;
    QPointer<UpdateProgressWindow> m_progress;
    QMetaObject::Connection m_cancelConnection;
};
