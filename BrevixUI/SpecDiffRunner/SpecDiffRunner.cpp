/*
 * Checks the real main window against the design mockup by comparing two maps of tagged facts, one
 * captured from the mockup's page and one walked from a staged window. Control enters at the
 * three-argument run, which makes a temporary folder and a browser page and passes both to the
 * longer run. That one turns an event loop until a capture or a failure arrives, then hands the
 * capture to afterCapture. For each scene found in the capture, afterCapture asks the app callback
 * for the window's facts, which here come from appFacts by way of stagedWindow and stagedItems.
 * Page and callback are parameters, so the flow from heading to exit status does not depend on the
 * browser or the staging.
 */
#include "BrevixUI/SpecDiffRunner/SpecDiffRunner.h"

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Settings/PictureSettings.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/MainWindow/MainWindow.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/ProofWindow.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Files/WorkFolders.h"
#include "SpecDiffKit/ChromiumPage.h"
#include "SpecDiffKit/ContractCaptureRun.h"
#include "SpecDiffKit/SpecDiffCompare.h"
#include "SpecDiffKit/SpecWalk.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

#include <set>

namespace {

using SpecDiff::Finding;
using SpecDiff::Scene;

// Builds a scene from two fixed harness entries plus its own. The same harness later steers the
// staging through state(), layout(), select() and value().
Scene scene(const QString& name, std::map<QString, QString> more)
{
    Scene made{name, {{QStringLiteral("layout"), QStringLiteral("grid")}, {QStringLiteral("select"), QStringLiteral("off")}}};
    // std::map::merge takes over only keys that are not there yet, so "layout" and "select" as set
    // above win over an entry of the same name in `more`.
    made.harness.merge(more);
    return made;
}

// Positions 0 and 1 ready with their sizes, 2 and 3 processing, the rest queued, all from
// position 2 on without a compressed size, whatever each was.
QList<BatchItem> working(QList<BatchItem> items)
{
    for (int i = 0; i < items.size(); ++i) {
        BatchItem& item = items[i];
        item.status = i < 2 ? ItemStatus::ready() : i < 4 ? ItemStatus::processing() : ItemStatus::queued();
        // A picture that is still processing or queued has no result yet, so a size left from the
        // sample would contradict its status.
        if (i >= 2)
            item.compressedBytes.reset();
    }
    return items;
}

// Two named presets with default settings, so the staged model has custom presets. Each call asks
// for fresh ids, so nothing may count on an id being the same in two scenes.
QList<CustomPreset> presets()
{
    QList<CustomPreset> made;
    for (const QString& name : {QStringLiteral("Portfolio JPEG"), QStringLiteral("Shopify 2048")})
        made.append(CustomPreset{CustomPreset::freshID(), name, CompressionSettings(), CustomPreset::currentAppVersion()});
    return made;
}

// Prints both sides of each tag that contains `filter`, whether or not they differ. An empty
// filter is contained in any tag and so prints them all.
void printFacts(const Scene& scene, const SpecFacts& contract, const SpecFacts& app, const QString& filter,
                QTextStream& out)
{
    // The union of both sides' tags, so a fact that only one side has is still listed. The set
    // also gives one line per tag and a sorted order that is the same from run to run.
    std::set<QString> tags;
    for (const SpecFacts* side : {&contract, &app})
        for (const auto& [tag, fact] : *side)
            tags.insert(tag);
    // A tag that one side lacks shows as a dash, which keeps it apart from a fact whose text form
    // is empty.
    const auto form = [](const SpecFacts& facts, const QString& tag) {
        const auto found = facts.find(tag);
        return found == facts.end() ? QStringLiteral("\u2014") : found->second.textForm();
    };
    for (const QString& tag : tags) {
        if (!tag.contains(filter))
            continue;
        out << "  [" << scene.name << "] " << tag << '\n';
        out << "      contract: " << form(contract, tag) << '\n';
        out << "      app:      " << form(app, tag) << '\n';
    }
}

// The order in which the summary prints its groups. The strings have to equal what
// SpecDiff::kindText returns, since findings are matched to groups by that text.
const QStringList kindOrder{QStringLiteral("MISSING IN APP"), QStringLiteral("PRESENCE"), QStringLiteral("TEXT"),
                            QStringLiteral("SIZE"), QStringLiteral("POSITION"), QStringLiteral("NOT IN CONTRACT")};

// Prints the findings grouped by kind, in their original order within a group. `compared` is only
// reported here and does not affect the grouping.
void printSummary(const QList<Finding>& findings, int compared, QTextStream& out)
{
    if (findings.isEmpty()) {
        out << "\u2713 " << compared << " tagged fact(s) compared, no drift.\n";
        return;
    }
    // A kind whose text is not in kindOrder is appended after the known ones, so its findings are
    // still printed and the groups add up to the total in the last lines.
    QStringList kinds = kindOrder;
    for (const Finding& finding : findings)
        if (!kinds.contains(SpecDiff::kindText(finding.kind)))
            kinds.append(SpecDiff::kindText(finding.kind));
    for (const QString& kind : kinds) {
        // The group points into `findings`, which stays unchanged while the pointers are in use.
        QList<const Finding*> group;
        for (const Finding& finding : findings)
            if (SpecDiff::kindText(finding.kind) == kind)
                group.append(&finding);
        if (group.isEmpty())
            continue;
        out << kind << ": " << group.size() << '\n';
        for (const Finding* finding : group) {
            out << "  [" << finding->scene << "] " << finding->tag << '\n';
            out << "      contract: " << finding->contract << '\n';
            out << "      app:      " << finding->app << '\n';
        }
        out << '\n';
    }
    out << findings.size() << " finding(s) across " << compared << " compared fact(s).\n";
    out << "If a difference is CORRECT, add it to the exception list with a reason:\n";
    out << "a differ that can be silenced without saying why stops being read.\n";
}

}

namespace SpecDiffRunner {

const QList<Scene>& scenes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The names are also the keys under which afterCapture looks up the captured
    // facts.
    static const QList<Scene> made{
        scene(QStringLiteral("done"), {{QStringLiteral("state"), QStringLiteral("done")}}),
        scene(QStringLiteral("queued"), {{QStringLiteral("state"), QStringLiteral("queued")}}),
        scene(QStringLiteral("working"), {{QStringLiteral("state"), QStringLiteral("working")}}),
        scene(QStringLiteral("changed"),
              {{QStringLiteral("state"), QStringLiteral("done")}, {QStringLiteral("since"), QStringLiteral("changed")}}),
        scene(QStringLiteral("picture"),
              {{QStringLiteral("state"), QStringLiteral("single")}, {QStringLiteral("scope"), QStringLiteral("picture")}}),
    };
    return made;
}

// Chooses the batch by the harness's "state", not by the scene's name: "picture" has the state
// "single", and "changed" has the state "done". Any state other than "queued" or "working" starts
// from the processed samples.
QList<BatchItem> stagedItems(const Scene& scene, const QString& stagedFile)
{
    const QString state = scene.state();
    QList<BatchItem> items;
    if (state == QLatin1String("queued"))
        items = Snapshotter::queuedSamples(Snapshotter::samples());
    else if (state == QLatin1String("working"))
        items = working(Snapshotter::samples());
    else
        items = Snapshotter::processedSamples(Snapshotter::samples());
    if (state == QLatin1String("single")) {
        for (BatchItem& item : items) {
            // Item 1 is also the one stagedWindow previews and gives its own settings, so the
            // three uses of this id must change together.
            if (item.id == 1) {
                item.stagedURL = stagedFile;
                item.sourceFormat = QStringLiteral("PNG");
                break;
            }
        }
    }
    // Applied last because it works on the processed batch: the "changed" scene is "done" with its
    // items passed through savedSamples.
    if (scene.value(QStringLiteral("since")) == QLatin1String("changed"))
        items = Snapshotter::savedSamples(items);
    return items;
}

// Brings a fresh model into the scene's state and then builds the window over it. The window uses
// `store` without owning it, so the caller must keep the store alive as long as the window.
std::unique_ptr<QWidget> stagedWindow(const Scene& scene, DefaultsStore& store, const QString& stagedFile)
{
    AppModelServices services;
    // The deleter does nothing because the store belongs to the caller; an ordinary shared_ptr
    // would delete an object it does not own.
    services.defaults = std::shared_ptr<DefaultsStore>(&store, [](DefaultsStore*) {});
    auto model = std::make_unique<AppModel>(stagedItems(scene, stagedFile), CompressionSettings(), presets(), nullptr,
                                            QList<SavedWatermark>(), false, services);
    if (scene.select() != QLatin1String("off"))
        model->selecting().setSelecting(true);
    if (scene.state() == QLatin1String("single"))
        model->setPreviewItemID(1);
    if (scene.value(QStringLiteral("scope")) == QLatin1String("picture")) {
        model->setRailScope(RailScope::picture);
        PictureSettings own;
        own.quality = 0.9;
        // The held settings are copied, extended and set back as a whole, so entries for other
        // items survive. Item 1 then differs from the batch by its quality of 0.9.
        QHash<int, PictureSettings> held = model->ownSettings().heldOwnSettings();
        held.insert(1, own);
        model->ownSettings().setHeldOwnSettings(held);
    }
    // The model is given away here and `model` is empty afterwards, so selection, preview and
    // scope have to be set before this line.
    std::unique_ptr<MainWindow> window = Snapshotter::proofWindow(std::move(model), store, true);
    DesignEnvironment::setDesignKitTheme(window.get(), Snapshotter::proofTheme());
    return window;
}

SpecFacts appFacts(const Scene& scene, const QString& stagedFile)
{
    // Lives in memory and is new for each scene, so no setting carries over from one scene to the
    // next. It is declared outside the maker below because the window keeps using it after the
    // maker returns.
    MemoryDefaultsStore store;
    if (!scene.layout().isEmpty())
        store.setString(DefaultsKeys::layout, scene.layout());
    return SpecWalk::facts([&] { return stagedWindow(scene, store, stagedFile); }, true,
                           SpecWalk::HostChrome::borderless, 1280, 960);
}

// Compares scene by scene and adds up one summary for all of them. The status is 0 only if at
// least one scene was described and no finding is left.
int afterCapture(const SpecDiff::ContractCapture& capture, const SpecDiff::Exceptions& exceptions,
                 const std::optional<QString>& filter, const SpecRun::AppFacts& app, QTextStream& out,
                 QTextStream& err)
{
    QList<Finding> findings;
    int compared = 0;
    int described = 0;
    for (const Scene& scene : scenes()) {
        const auto contract = capture.facts.find(scene.name);
        // Skipped before the app callback runs, so no window is staged for a scene without a
        // counterpart.
        if (contract == capture.facts.end()) {
            out << "\u26A0\uFE0F  scene " << scene.name << ": the contract produced no facts, skipped\n";
            continue;
        }
        ++described;
        const SpecFacts appFacts = app(scene);
        if (filter)
            printFacts(scene, contract->second, appFacts, *filter, out);
        // Counts the contract's facts only. If the contract has 40 and the app has 42, this adds
        // 40, though the two extra ones may still turn up as findings.
        compared += int(contract->second.size());
        findings += SpecDiff::compare(scene.name, contract->second, appFacts, exceptions, true, std::nullopt,
                                      std::nullopt);
    }
    printSummary(findings, compared, out);
    out.flush();
    // Without this check, an empty list of findings would return 0 although no scene had been
    // compared.
    if (described == 0) {
        err << "spec-diff: the contract described none of the scenes, so nothing was checked\n";
        err.flush();
        return 1;
    }
    return findings.isEmpty() ? 0 : 1;
}

// Turns the asynchronous capture into a plain call with an exit status. It blocks in a local event
// loop until one of the two callbacks quits it.
int run(const QString& contract, const QString& exceptionsPath, const std::optional<QString>& filter,
        std::unique_ptr<SpecDiff::ContractPage> page, const SpecRun::AppFacts& app, QTextStream& out,
        QTextStream& err)
{
    // Without a mockup there is nothing to check: one line says so, before any heading.
    if (!QFileInfo(contract).isFile()) {
        err << "spec-diff: no mockup at " << contract << '\n';
        err.flush();
        return 1;
    }
    const SpecDiff::Exceptions exceptions = SpecDiff::Exceptions::load(exceptionsPath);
    out << "spec-diff \u00B7 contract " << contract << '\n';
    out << QString(11, QLatin1Char(' ')) << exceptions.entries.size() << " declared exception(s)\n\n";
    out.flush();
    QEventLoop loop;
    // Stays 1 unless a capture arrives, so the failure callback only has to report and quit.
    int status = 1;
    std::optional<SpecDiff::ContractCapture> captured;
    // The callbacks refer to the locals above. Being declared after them, the capture run is
    // destroyed first and cannot call into a loop or a result that is already gone.
    SpecDiff::ContractCaptureRun capture(
        std::move(page), contract, scenes(),
        [&](const SpecDiff::ContractCapture& result) {
            // The first complete capture is the one compared; a page that loads again later is
            // not waited for.
            if (!captured) {
                captured = result;
                loop.quit();
            }
        },
        [&](const QString& why) {
            err << "spec-diff: " << why << '\n';
            err.flush();
            loop.quit();
        },
        err);
    loop.exec();
    if (captured)
        status = afterCapture(*captured, exceptions, filter, app, out, err);
    return status;
}

int run(const QString& contract, const QString& exceptions, const std::optional<QString>& filter)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Item 1's staged result in the "picture" scene is a name in a folder of our own: nothing is
    // written there, and no one else can plant a file under it for the views to decode.
    const FileResult<QString> parent = WorkFolders::userTemporaryFolder();
    // If the parent folder is unavailable, its failure is passed on as the result, so the one
    // check below reports the error of whichever step failed.
    const FileResult<QString> folder =
        parent ? WorkFolders::createUniqueFolder(parent.value(), QStringLiteral("spec-stage-")) : parent;
    if (!folder) {
        err << "spec-diff: no private folder to stage in: " << folder.error().text << '\n';
        return 1;
    }
    const QString stagedFile = QDir(folder.value()).filePath(QStringLiteral("hero-shot-staged.jpg"));
    const int status = run(contract, exceptions, filter, std::make_unique<SpecDiff::ChromiumPage>(),
                           [&](const Scene& scene) { return appFacts(scene, stagedFile); }, out, err);
    // Removed only after the run has returned, because the staged windows refer to a path inside
    // the folder until then. The status is kept first so that it can still be returned.
    WorkFolders::removeTree(folder.value());
    return status;
}

}
