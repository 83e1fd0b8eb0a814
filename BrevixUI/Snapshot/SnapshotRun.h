// The snapshot run ("--snapshot DIR"): every registered proof scene rendered into DIR as
// "<scene>.png", one scene after another on the main thread, on a throw-away copy of the user's
// preferences with the staged keys cleared. The user's preferences file is only read.
//
// Each scene goes through one step: its set-up, its view built, the proof theme and the scene's
// scheme set on it, rendered at 2x, written, and its set-up undone. A scene that fails is
// reported on standard error and the run goes on; the status then is 1.
#pragma once

#include "BrevixUI/Snapshot/ProofScene.h"

#include <QList>
#include <QString>

class QTextStream;
struct Theme;

namespace Snapshotter {

// The application's palette with the blue accent and no on-brand override.
const Theme& proofTheme();

// The common step of one scene; true when its file was written.
bool runScene(const Scene& scene, SceneContext& context, QTextStream& out, QTextStream& err);

// Runs `scenes` into `folder` (made with its parents) on a copy of the preferences stored at
// `userPreferencesPath`. Returns the exit status: 0, or 1 when the folder is unusable or any
// scene failed. The run stops at the first proof the folder does not take (full, say): one line
// says so, and no half-written file is left under a proof's name.
int run(const QString& folder, const QList<Scene>& scenes, const QString& userPreferencesPath, QTextStream& out,
        QTextStream& err);
// Every proof scene, the user's preferences, standard output and standard error. Needs a
// QApplication.
int run(const QString& folder);

}
