/*
 * Runs the comparison scene by scene over a captured contract and prints the outcome. run() starts
 * from a page and hands the finished capture to compare(), whose result goes to the completion;
 * report() then turns such a result into text. Scenes the capture lacks are carried along as
 * skipped, not as findings.
 */
#include "SpecDiffKit/SpecRun.h"

#include "SpecDiffKit/SpecDiffCompare.h"

namespace SpecRun {

Result compare(const SpecDiff::ContractCapture& capture, const QList<SpecDiff::Scene>& scenes,
               const SpecDiff::Exceptions& exceptions, bool positions, std::optional<SpecDiff::WindowFact> appWindow,
               const AppFacts& app)
{
    Result result;
    for (const SpecDiff::Scene& scene : scenes) {
        const auto contract = capture.facts.find(scene.name);
        // Skipping before app() is called spares the application from staging a scene that has
        // nothing to be compared with.
        if (contract == capture.facts.end()) {
            result.skippedScenes.append(scene.name);
            continue;
        }
        const SpecFacts appFacts = app(scene);
        // Only the contract's facts are counted. With 2 contract tags and 3 in the app, the count
        // grows by 2, though the extra tag can still give a finding.
        result.compared += int(contract->second.size());
        // Stays empty when the capture has no window for the scene, which leaves the window
        // comparison out while the facts are still compared.
        std::optional<SpecDiff::WindowFact> contractWindow;
        if (const auto window = capture.windows.find(scene.name); window != capture.windows.end())
            contractWindow = window->second;
        result.findings += SpecDiff::compare(scene.name, contract->second, appFacts, exceptions, positions,
                                             contractWindow, appWindow);
    }
    return result;
}

std::unique_ptr<SpecDiff::ContractCaptureRun>
run(std::unique_ptr<SpecDiff::ContractPage> page, const QString& mockupPath, const QList<SpecDiff::Scene>& scenes,
    const SpecDiff::Exceptions& exceptions, bool positions, std::optional<SpecDiff::WindowFact> appWindow, AppFacts app,
    std::function<void(const Result&)> completion, SpecDiff::ContractCaptureRun::Failure failure, QTextStream& err)
{
    // The lambda captures by value so that it holds its own scenes, exceptions and callbacks; the
    // caller's arguments may be gone by the time the capture completes.
    return std::make_unique<SpecDiff::ContractCaptureRun>(
        std::move(page), mockupPath, scenes,
        [=](const SpecDiff::ContractCapture& capture) {
            completion(compare(capture, scenes, exceptions, positions, appWindow, app));
        },
        std::move(failure), err);
}

QString report(const Result& result, const QString& contractPath)
{
    QStringList lines{QStringLiteral("spec-diff \u00B7 contract ") + contractPath};
    for (const QString& scene : result.skippedScenes)
        lines.append(QStringLiteral("  \u26A0\uFE0F  scene \"") + scene
                     + QStringLiteral("\": the contract produced no facts \u2014 NOT COMPARED"));
    for (const SpecDiff::Finding& finding : result.findings) {
        lines.append(QStringLiteral("  \u2717 [") + finding.scene + QStringLiteral("] ")
                     + SpecDiff::kindText(finding.kind) + QLatin1Char(' ') + finding.tag);
        lines.append(QStringLiteral("      contract: ") + finding.contract);
        lines.append(QStringLiteral("      app:      ") + finding.app);
        // Positions are measured from the window content's corner, so a reader has to know of a
        // size mismatch before trusting the other findings of the scene.
        if (finding.kind == SpecDiff::Finding::Kind::windowSize)
            lines.append(QStringLiteral("      \u26A0\uFE0F the frames disagree \u2014 every other finding in this "
                                        "scene was measured against a different origin"));
    }
    // The total depends on the findings alone. When every scene was skipped it reads "0 fact(s)
    // compared", below the NOT COMPARED lines that explain the zero.
    if (result.findings.isEmpty())
        lines.append(QStringLiteral("  \u2713 %1 fact(s) compared, no differences").arg(result.compared));
    else
        lines.append(QStringLiteral("  %1 difference(s) over %2 fact(s)").arg(result.findings.size()).arg(result.compared));
    return lines.join(QLatin1Char('\n'));
}

}
