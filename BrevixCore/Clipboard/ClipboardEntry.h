#pragma once
// One picture the clipboard watcher replaced.

#include <QDateTime>
#include <QString>
#include <QUuid>

struct ClipboardEntry {
    QUuid id;
    qint64 originalBytes = 0;
    qint64 newBytes = 0;
    QDateTime at;
    // The original was put back: the replacement saved nothing and counts no more.
    bool undone = false;

    bool operator==(const ClipboardEntry&) const = default;

    qint64 savedBytes() const;   // never below 0
    double savedFraction() const; // 1 − new ÷ original; 0 for an empty original
    int savedPercent() const;    // whole per cent, halves away from zero
    // "−62%" (with a minus sign), or "0%" when nothing is saved in whole per cent.
    QString savedLabel() const;
};
