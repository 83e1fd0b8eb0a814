/*
 * Draws a list of scenes into one folder and turns the outcome into an exit code. The run prepares
 * the folder, a staged defaults store and the application look, then hands each scene in turn to
 * one routine that sets it up, builds and renders its view, writes the proof and undoes the
 * set-up. Every scene shares the same context and store, so a change that a scene does not undo is
 * still there for the next one.
 */
#include "BrevixUI/Snapshot/SnapshotRun.h"

#include "BrevixUI/Look/AppLook.h"
#include "BrevixUI/Look/MenuMarks.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Snapshot/PreferenceBracket.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Defaults/FileDefaultsStore.h"

#include <QApplication>
#include <QStyle>
#include <QTextStream>
#include <QWidget>

#include <exception>
#include <filesystem>
#include <system_error>

namespace {

// The folder with its parents; an existing folder is reused. The reason when it cannot be made.
std::optional<QString> makeFolder(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("no folder was given");
    std::error_code error;
    const std::filesystem::path path(folder.toStdString());
    // An existing folder makes this return false without an error, so the error code is tested and
    // not the result.
    std::filesystem::create_directories(path, error);
    if (error)
        return QString::fromStdString(error.message());
    if (!std::filesystem::is_directory(path, error))
        return QStringLiteral("it is not a folder");
    return std::nullopt;
}

// Stock widgets in the Fusion style and the UI font at the text size in use, as the application
// draws them, for as long as `run` lives.
void useApplicationLook(QObject& run, DefaultsStore& store)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    MenuMarks::install();
    AppLook::followTextScale(&run, store);
}

Snapshotter::Proof renderScene(const Snapshotter::Scene& scene, Snapshotter::SceneContext& context)
{
    if (!scene.build)
        return {std::nullopt, QStringLiteral("the scene builds no view")};
    const std::unique_ptr<QWidget> view = scene.build(context);
    if (!view)
        return {std::nullopt, QStringLiteral("the scene built no view")};
    // The theme goes on after the build and before the rendering, so views must read their colours
    // late. The view is destroyed on return, before the scene's undo runs.
    DesignEnvironment::setDesignKitTheme(view.get(), Snapshotter::proofTheme());
    return Snapshotter::renderProof(*view, scene.scheme == ColorScheme::dark, scene.size, scene.mayBeFlat);
}

}

namespace Snapshotter {

const Theme& proofTheme()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const Theme theme{BrevixTokens::palette(), Tokens::blueAccent(), std::nullopt, std::nullopt};
    return theme;
}

namespace {

WriteOutcome runOne(const Scene& scene, SceneContext& context, QTextStream& out, QTextStream& err)
{
    Proof proof;
    // A scene's own failure (a library's exception included) is that scene's failure alone.
    try {
        // If this throws, no view is built but the undo below still runs, so an undo must cope
        // with a half-finished set-up.
        if (scene.setUp)
            scene.setUp(context);
        proof = renderScene(scene, context);
    } catch (const std::exception& e) {
        proof = {std::nullopt, QStringLiteral("the view threw: %1").arg(QString::fromUtf8(e.what()))};
    } catch (...) {
        proof = {std::nullopt, QStringLiteral("the view threw")};
    }
    // A proof without a picture is passed on too, carrying its reason in place of the image.
    const WriteOutcome written = writeProof(proof, context.folder, scene.name, out, err, scene.printsPixelSize);
    try {
        if (scene.undo)
            scene.undo(context);
    } catch (const std::exception& e) {
        err << "scene not undone: " << scene.name << ": " << e.what() << '\n';
        err.flush();
        // A folder failure outranks a failed undo, because the caller stops the run on it.
        return written == WriteOutcome::folderFailed ? written : WriteOutcome::sceneFailed;
    }
    return written;
}

}

bool runScene(const Scene& scene, SceneContext& context, QTextStream& out, QTextStream& err)
{
    return runOne(scene, context, out, err) == WriteOutcome::written;
}

int run(const QString& folder, const QList<Scene>& scenes, const QString& userPreferencesPath, QTextStream& out,
        QTextStream& err)
{
    bool allWritten = true;
    if (const std::optional<QString> problem = makeFolder(folder)) {
        err << "cannot use the snapshot folder " << folder << ": " << *problem << '\n';
        err.flush();
        allWritten = false;
    }
    const std::unique_ptr<DefaultsStore> store = userValuesCopy(userPreferencesPath);
    const PreferenceCapture capture = stageDefaults(*store);
    // Declared after the store, so it is destroyed first and the look never outlives the store it
    // follows.
    QObject look;
    useApplicationLook(look, *store);
    SceneContext context{*store, folder};
    for (const Scene& scene : scenes) {
        const WriteOutcome outcome = runOne(scene, context, out, err);
        // One failure sticks: written, failed, written still ends as false, and the run returns 1.
        allWritten = outcome == WriteOutcome::written && allWritten;
        // A folder that took no file (full, say) takes none of the rest either: its one line says so.
        if (outcome == WriteOutcome::folderFailed)
            break;
    }
    // The loop leaves by `break` and not `return`, so the captured defaults are put back after a
    // folder failure as well.
    restoreDefaults(*store, capture);
    return allWritten ? 0 : 1;
}

int run(const QString& folder)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(folder, proofScenes().scenes(), FileDefaultsStore::userStorePath(), out, err);
}

}
