// The registration functions of the proof scene groups, one source per family of views, so that
// each view's work adds its scenes in its own file. proofScenes() calls them in the run's order.
#pragma once

#include "BrevixUI/Snapshot/ProofScene.h"

namespace Snapshotter::SceneGroups {

void addSplitSettingsFeatureScenes(SceneRegistry& registry); // split canvas, Settings, features
void addFeatureWindowScenes(SceneRegistry& registry);        // the features window's tabs
void addMenuBarHelpScenes(SceneRegistry& registry);          // panels; the split preview opened
void addRailScenes(SceneRegistry& registry);                 // the rail, plain and its variants
void addWatermarkEditorScenes(SceneRegistry& registry);
void addSplitPreviewScenes(SceneRegistry& registry);
void addCropScenes(SceneRegistry& registry);
void addHelpHistoryAboutScenes(SceneRegistry& registry);
void addHeroContactSheetScenes(SceneRegistry& registry);
void addSheetsBarsTroubleScenes(SceneRegistry& registry);    // selection, sheets, trouble, rename
void addQueueListFilmstripScenes(SceneRegistry& registry);   // list, filmstrip, queue rows
void addMainWindowScenes(SceneRegistry& registry);           // main window and small panels
void addWatchFolderRowScenes(SceneRegistry& registry);       // the watch-folder row, opened
void addTopBarScenes(SceneRegistry& registry);               // the top strip and its popovers
void addTextScaleScenes(SceneRegistry& registry);            // pop-up, alert, About, activity at each size
void addAlertScenes(SceneRegistry& registry);                // the quit, crash and update alerts
// The activity panel drawn at `percent` of the text size, into `group`.
void addActivityTextScaleScenes(SceneRegistry& registry, SceneGroup group, double percent);

// `scene` with the application's icon set while it is built and drawn, as the application sets
// it for its alerts.
Scene withApplicationIcon(Scene scene);
// The quit question with unsaved copies while two pictures are still being compressed.
Scene quitAlertScene(const QString& name, ColorScheme scheme);

// The text sizes above 100 % that the Settings window offers, each with scenes of its own.
inline constexpr double textScaleSteps[] = {125, 150, 175, 200};
// `scene` drawn at `percent` of the text size: named "text-<percent>-" and its name, the
// process-wide override set while it is built and drawn and cleared after.
Scene atTextScale(Scene scene, double percent);

}
