// The design-contract check of the main window ("--spec-diff"): the mockup's facts captured for
// five scenes, each scene staged on the sample batch in a real model and main window offscreen
// (dark, borderless, 1280 × 960, the proof theme), compared with positions and without windows,
// and a summary grouped by kind of difference. Status 1 with any finding, when the check could
// not run, or when the contract described none of the scenes (a check that compared nothing has
// not passed). Main thread.
#pragma once

#include "SpecDiffKit/ContractDump.h"
#include "SpecDiffKit/SpecDiffExceptions.h"
#include "SpecDiffKit/SpecDiffScene.h"
#include "SpecDiffKit/SpecRun.h"

#include "BrevixCore/Batch/BatchItem.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class DefaultsStore;
class QTextStream;
class QWidget;

namespace SpecDiff {
class ContractPage;
}

namespace SpecDiffRunner {

// "done", "queued", "working", "changed", "picture"; every harness holds "layout" "grid" and
// "select" "off".
const QList<SpecDiff::Scene>& scenes();

// The sample batch as the scene stages it. In the "single" state item 1 gets `stagedFile` as its
// staged result (a name only: nothing is written there).
QList<BatchItem> stagedItems(const SpecDiff::Scene& scene, const QString& stagedFile);

// The main window of the scene over its own model, on `store` (never the user's preferences),
// in the proof theme.
std::unique_ptr<QWidget> stagedWindow(const SpecDiff::Scene& scene, DefaultsStore& store, const QString& stagedFile);

// The scene staged on a throw-away store holding the harness's layout, walked dark, borderless at
// 1280 × 960: the app's facts.
SpecFacts appFacts(const SpecDiff::Scene& scene, const QString& stagedFile);

// Everything after the capture: per scene the filter's lines or the skip line, then the summary.
// Returns the exit status.
int afterCapture(const SpecDiff::ContractCapture& capture, const SpecDiff::Exceptions& exceptions,
                 const std::optional<QString>& filter, const SpecRun::AppFacts& app, QTextStream& out,
                 QTextStream& err);

// The whole check on `page`: the heading, the capture, then as above. Turns the event loop until
// done and returns the exit status.
int run(const QString& contract, const QString& exceptions, const std::optional<QString>& filter,
        std::unique_ptr<SpecDiff::ContractPage> page, const SpecRun::AppFacts& app, QTextStream& out,
        QTextStream& err);
// With the headless browser and the real staging, on standard output and error.
int run(const QString& contract, const QString& exceptions, const std::optional<QString>& filter);

}
