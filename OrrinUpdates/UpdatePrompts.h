// What the updater shows the user. The controller decides when; an implementation decides how
// (WidgetUpdatePrompts: windows; tests: a recorder that answers). Failures of a check reach the
// user only when the user asked for the check; what happens to a download always does, since
// the user chose to download.
#pragma once

#include "OrrinUpdates/UpdateFeed.h"

#include <functional>

enum class OfferAnswer { skipThisVersion, remindMeLater, download };

class UpdatePrompts
{
public:
    virtual ~UpdatePrompts() = default;

    // A newer release; `answer` is called once (closing the window is "Remind Me Later").
    virtual void offer(const UpdateFeed::Release& release, const QString& ourVersion,
                       std::function<void(OfferAnswer)> answer) = 0;
    // The download's progress, with Cancel calling `cancel`; closed by closeProgress.
    virtual void showProgress(const UpdateFeed::Release& release, std::function<void()> cancel) = 0;
    virtual void progress(qint64 received, qint64 total) = 0;
    virtual void closeProgress() = 0;

    virtual void upToDate(const QString& ourVersion) = 0;
    virtual void checkFailed(const QString& reason) = 0;
    // The verified download, now at `path`: "Open" and "Show in File Manager".
    virtual void downloaded(const UpdateFeed::Release& release, const QString& path) = 0;
    // The download failed, or failed its check and was deleted.
    virtual void downloadFailed(const QString& reason, bool deletedAsUnverifiable) = 0;
};
