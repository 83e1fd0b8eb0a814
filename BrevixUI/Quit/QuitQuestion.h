#pragma once
// The question asked before the application ends while compressed copies are unsaved or a
// watched folder still has pictures in hand. Pictures still being compressed never cause it on
// their own, but the question names them when it is asked.

#include <QString>

#include <optional>

class QMessageBox;

struct QuitQuestion
{
    // What the question weighs. Without a model only the watched folders count.
    struct Facts
    {
        bool hasModel = false;
        bool isProcessing = false; // the batch snapshot's
        int pendingCount = 0;      // pictures queued or being compressed
        int unsaved = 0;           // the model's unsaved count
        int inHand = 0;            // watched pictures being compressed now
    };

    QString message;
    QString informative;

    static inline const QString quitAnyway = QStringLiteral("Quit Anyway");
    static inline const QString cancel = QStringLiteral("Cancel");

    // None when the application may end without asking.
    static std::optional<QuitQuestion> compose(const Facts& facts);

    // The warning alert: "Quit Anyway" first and default, "Cancel" on Escape. The caller owns it.
    QMessageBox* makeBox() const;
    // True when the alert was answered with "Quit Anyway".
    static bool confirms(const QMessageBox& box);
};
