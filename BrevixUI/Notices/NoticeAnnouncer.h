// Spoken notices: a view that appears with news hands its sentence here. Qt 6.4 has no
// announcement event, so the sentence goes out as an alert from the view, whose accessible name
// is the sentence; tests and proofs record what was said instead. Main thread.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace NoticeAnnouncer {

void announce(QWidget* source, const QString& sentence);

// Records every sentence announced until reset with none; returns the one set before.
using Recorder = std::function<void(const QString& sentence)>;
Recorder setRecorder(Recorder recorder);

}
