// One proof scene and the ordered groups of the snapshot run. Each view's folder fills its groups
// (SceneGroups.h) with scenes built from plain values; nothing made for one scene is kept for the
// next.
#pragma once

#include "DesignKit/Theme/ColorScheme.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class DefaultsStore;
class QWidget;

namespace Snapshotter {

// What a scene may use and change while it runs: the run's throw-away preferences and the
// output folder (for sample pictures a scene writes beside the proofs).
struct SceneContext
{
    DefaultsStore& store;
    QString folder;
};

struct Scene
{
    QString name{};               // the PNG file's name without ".png"
    ColorScheme scheme = ColorScheme::light;
    std::function<std::unique_ptr<QWidget>(SceneContext&)> build{};
    std::optional<QSizeF> size{}; // in points; none renders at the view's fitting size
    std::function<void(SceneContext&)> setUp{}; // optional
    std::function<void(SceneContext&)> undo{};  // optional; runs after the write, also on failure
    // A scene whose picture is meant to be one flat colour; every other flat picture fails.
    bool mayBeFlat = false;
    // The progress line names the picture's pixel size: "wrote " + path + " (WIDTHxHEIGHT)".
    bool printsPixelSize = false;
};

// The groups of the run, in the order they run.
enum class SceneGroup {
    splitCanvas,          // "preview-split"
    settingsWindow,       // "prefs-"
    featureWindow,        // "features-"
    menuBarAndHelpPanels,
    railPlain,            // plain, list layout, forced tips, the watermark chooser
    watermarkEditor,
    railVariants,         // outputs, accents, formats, sizes, shape, own settings, crop anchor
    splitPreviewOpened,
    splitPreviewStates,   // reshaped output, framed above the deck, zooms, doors, view segment
    cropStage,            // the stage, the turn panel, a hover label over the crop bar
    helpHistoryAbout,     // guide, what's new, history, about, acknowledgements, preset editor
    heroAndContactSheet,
    selectionSheetsTrouble, // selection bar, numbered sheets, save-trouble banners, fail blocks
    listAndFilmstrip,
    watchFolderRow,
    renameBar,
    queueRows,
    mainWindow,           // the whole window in its remaining states, and the small panels
};
inline constexpr int sceneGroupCount = static_cast<int>(SceneGroup::mainWindow) + 1;

// Scenes by group; scenes() lists them in the run's order.
class SceneRegistry {
public:
    void add(SceneGroup group, Scene scene) { m_groups[static_cast<int>(group)].append(std::move(scene)); }
    const QList<Scene>& group(SceneGroup group) const { return m_groups[static_cast<int>(group)]; }
    QList<Scene> scenes() const;

private:
    std::array<QList<Scene>, sceneGroupCount> m_groups;
};

// Every scene of the application, as the view folders register them.
SceneRegistry proofScenes();

}
