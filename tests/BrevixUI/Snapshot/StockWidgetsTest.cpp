// Every window and pane that the proof scenes build, walked widget by widget: none of the
// widgets shown may be one the toolkit draws in its own grey look (a push or tool button, a
// combo box that is not the application's pop-up, a scroll bar with arrows, a stock message box
// or button box), as those stand out against the themed ones beside them in a dark window. The
// alerts' scenes (the quit question, the crash offer, the updater's windows) are the toolkit's
// alerts and dialogs themselves, drawn by the application's style.

#include "BrevixUI/SettingsRail/PopUpChoice.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Snapshotter;

namespace {

// What stock widget `widget` is, or nothing when it draws in the application's own look.
QString stockKind(const QWidget& widget)
{
    const QString name = QString::fromLatin1(widget.metaObject()->className());
    // The toolkit's own classes, used as they are (a subclass of ours paints itself).
    for (const char* stock : {"QPushButton", "QToolButton", "QCheckBox", "QRadioButton", "QComboBox", "QMessageBox",
                              "QDialogButtonBox", "QFileDialog"})
        if (name == QLatin1String(stock))
            return name;
    if (qobject_cast<const QComboBox*>(&widget) && !qobject_cast<const PopUpChoice*>(&widget))
        return QStringLiteral("combo box ") + name;
    if (qobject_cast<const QScrollBar*>(&widget))
        return QStringLiteral("scroll bar");
    return {};
}

}

TEST(StockWidgets, NoSceneShowsAWidgetInTheToolkitsOwnLook)
{
    QTemporaryDir folder;
    MemoryDefaultsStore store;
    SceneContext context{store, folder.path()};
    const QList<Scene> scenes = proofScenes().scenes();
    ASSERT_FALSE(scenes.isEmpty());
    QStringList found;
    for (const Scene& scene : scenes) {
        if (scene.name.contains(QLatin1String("quit-alert-")) || scene.name.startsWith(QLatin1String("crash-offer-"))
            || scene.name.startsWith(QLatin1String("update-")))
            continue;
        if (scene.setUp)
            scene.setUp(context);
        std::unique_ptr<QWidget> view = scene.build(context);
        if (view) {
            view->resize(scene.size ? scene.size->toSize() : view->sizeHint());
            view->ensurePolished();
            for (const QWidget* widget : view->findChildren<QWidget*>()) {
                if (!widget->isVisibleTo(view.get()))
                    continue;
                if (const QString kind = stockKind(*widget); !kind.isEmpty())
                    found.append(scene.name + ": " + kind + " \"" + widget->objectName() + "\"");
            }
        }
        view.reset();
        if (scene.undo)
            scene.undo(context);
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}
