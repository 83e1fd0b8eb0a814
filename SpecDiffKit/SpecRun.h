// The whole check as one call, for any tool that can produce the application's facts of a scene:
// the contract captured, each scene it described compared with the app's facts, one result; and
// that result as a printable report.
#pragma once

#include "SpecDiffKit/ContractCaptureRun.h"
#include "SpecDiffKit/SpecDiffExceptions.h"
#include "SpecDiffKit/SpecDiffFinding.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace SpecRun {

struct Result
{
    QList<SpecDiff::Finding> findings; // in scene order, each scene's in the comparison's order
    int compared = 0;                  // the contract facts of all compared scenes
    QStringList skippedScenes;         // the scenes the contract did not describe, in order

    bool operator==(const Result&) const = default;
};

using AppFacts = std::function<SpecFacts(const SpecDiff::Scene&)>;

// The comparison after a capture: each scene with facts in the capture (an empty map counts) is
// compared against the app's facts, asked only for those scenes; the others are skipped.
Result compare(const SpecDiff::ContractCapture& capture, const QList<SpecDiff::Scene>& scenes,
               const SpecDiff::Exceptions& exceptions, bool positions, std::optional<SpecDiff::WindowFact> appWindow,
               const AppFacts& app);

// Captures the contract from `page` and compares: `completion` gets the result, or `failure` one
// line when the capture cannot go on. The returned run owns the page; keep it until then.
std::unique_ptr<SpecDiff::ContractCaptureRun>
run(std::unique_ptr<SpecDiff::ContractPage> page, const QString& mockupPath, const QList<SpecDiff::Scene>& scenes,
    const SpecDiff::Exceptions& exceptions, bool positions, std::optional<SpecDiff::WindowFact> appWindow, AppFacts app,
    std::function<void(const Result&)> completion, SpecDiff::ContractCaptureRun::Failure failure, QTextStream& err);

// The report: the heading, a line per skipped scene, each finding in the result's order (three
// lines, four for a window finding), and the total. Lines joined by line feeds, none after the last.
QString report(const Result& result, const QString& contractPath);

}
