/*
 * Describes the crop commands as a table of names, keys, rules and actions, and turns that table
 * into live menu actions. fill() builds one QAction per command and keeps its rule beside it, so a
 * single refresh can enable or disable them together. That refresh runs after filling, after a
 * command, when the menu is about to show, and through a zero-delay timer when the model signals a
 * change. The connections hang on one follower object under the menu, so a refill drops the old
 * ones by deleting it.
 */
#include "BrevixUI/CropMenu/CropMenuItems.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/MainThread.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

using CropMove = AppModelFraming::CropMove;

QKeySequence with(Qt::KeyboardModifiers modifiers, QKeyCombination key)
{
    // The key's own modifiers are merged in, so a keypad plus keeps its KeypadModifier and stays
    // distinct from the main keyboard's plus.
    return QKeySequence(QKeyCombination(modifiers | key.keyboardModifiers(), key.key()));
}

QKeySequence ctrlAlt(QKeyCombination key) { return with(Qt::ControlModifier | Qt::AltModifier, key); }

QKeySequence alt(Qt::Key key) { return with(Qt::AltModifier, key); }

// The empty name is what marks a separator. Its enabled and run functions are empty too, so they
// must not be called.
CropMenuItem separator() { return {}; }

CropMenuItem moveItem(const char* name, const char* title, CropMove move, Qt::Key key)
{
    return {QString::fromLatin1(name), QString::fromLatin1(title), {alt(key)},
            [](const AppModel& model) { return model.framing().canNudgeCrop(); },
            [move](AppModel& model) { model.framing().moveCrop(move); }};
}

const char* const followerName = "cropMenuFollower";

}

QList<CropMenuItem> CropMenuItems::items()
{
    return {
        moveItem("moveLeft", "Move Left", CropMove::left, Qt::Key_Left),
        moveItem("moveRight", "Move Right", CropMove::right, Qt::Key_Right),
        moveItem("moveUp", "Move Up", CropMove::up, Qt::Key_Up),
        moveItem("moveDown", "Move Down", CropMove::down, Qt::Key_Down),
        separator(),
        {QStringLiteral("tighter"), QStringLiteral("Tighter"),
         {ctrlAlt(Qt::Key_Plus), ctrlAlt(Qt::Key_Equal), ctrlAlt(Qt::KeypadModifier | Qt::Key_Plus)},
         [](const AppModel& model) {
             // Tighter lowers the scale, so it ends at the minimum; Looser raises it and ends at
             // 1, the widest crop.
             return model.framing().canNudgeCrop() && model.framing().cropCommandCrop().scale > CropChoice::minimumScale;
         },
         [](AppModel& model) { model.framing().stepCropScale(true); }},
        {QStringLiteral("looser"), QStringLiteral("Looser"),
         {ctrlAlt(Qt::Key_Minus), ctrlAlt(Qt::KeypadModifier | Qt::Key_Minus)},
         [](const AppModel& model) { return model.framing().canNudgeCrop() && model.framing().cropCommandCrop().scale < 1; },
         [](AppModel& model) { model.framing().stepCropScale(false); }},
        separator(),
        {QStringLiteral("turnLeft"), QStringLiteral("Turn Left"), {ctrlAlt(Qt::Key_BracketLeft)},
         [](const AppModel&) { return true; }, [](AppModel& model) { model.framing().turnCroppingPicture(-1); }},
        {QStringLiteral("turnRight"), QStringLiteral("Turn Right"), {ctrlAlt(Qt::Key_BracketRight)},
         [](const AppModel&) { return true; }, [](AppModel& model) { model.framing().turnCroppingPicture(1); }},
        separator(),
        {QStringLiteral("resetCrop"), QStringLiteral("Reset Crop"), {},
         [](const AppModel& model) { return model.framing().canResetCrop(); }, [](AppModel& model) { model.framing().resetCrop(); }},
    };
}

void CropMenuItems::fill(QMenu& menu, AppModel& model)
{
    MainThread::require("CropMenuItems::fill");
    menu.clear();
    // The follower of an earlier fill goes with the actions it served.
    delete menu.findChild<QObject*>(QString::fromLatin1(followerName), Qt::FindDirectChildrenOnly);
    // Parented to the menu and used as the context of the lambdas below, so they are disconnected
    // when either the menu is refilled or it is destroyed.
    auto* follower = new QObject(&menu);
    follower->setObjectName(QString::fromLatin1(followerName));

    // The actions belong to the menu and may outlive the model; the guarded pointer turns a late
    // trigger or refresh into nothing.
    QPointer<AppModel> owner(&model);
    using Rule = std::pair<QPointer<QAction>, std::function<bool(const AppModel&)>>;
    // Shared because refreshNow is copied into several connections and is created before the list
    // is filled; a list captured by value would stay empty in those copies.
    auto rules = std::make_shared<QList<Rule>>();
    const auto refreshNow = [owner, rules] {
        if (!owner)
            return;
        for (const auto& [action, enabled] : std::as_const(*rules))
            if (action)
                action->setEnabled(enabled(*owner));
    };
    for (const CropMenuItem& item : items()) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        auto* action = menu.addAction(item.title);
        action->setObjectName(item.name);
        action->setShortcuts(item.keys);
        rules->append({action, item.enabled});
        // The command is copied into the lambda, since the list that items() returned is gone once
        // the loop ends.
        QObject::connect(action, &QAction::triggered, follower, [owner, run = item.run, refreshNow] {
            MainThread::require("CropMenuItems action");
            if (!owner)
                return;
            run(*owner);
            // At a limit the key stops answering at once, before the model's crop comes back.
            refreshNow();
        });
    }
    refreshNow();

    // The model's changes come in bursts while the engine works: one refresh per turn.
    auto* later = new QTimer(follower);
    // Starting a running timer only restarts it, so several signals in one turn of the event loop
    // end in one timeout.
    later->setSingleShot(true);
    later->setInterval(0);
    QObject::connect(later, &QTimer::timeout, follower, refreshNow);
    using Signal = void (AppModel::*)();
    // The timer is the receiver and a child of the follower, so these connections to the model
    // also end with a refill. The overload without arguments keeps the interval of 0.
    for (const Signal changed : {&AppModel::snapshotChanged, &AppModel::croppingItemIDChanged,
                                 &AppModel::settingsChanged})
        QObject::connect(&model, changed, later, qOverload<>(&QTimer::start));
    QObject::connect(&model.outputRows(), &AppModelOutputRows::selectedOutputIDChanged, later, qOverload<>(&QTimer::start));
    using FramingSignal = void (AppModelFraming::*)();
    for (const FramingSignal changed :
         {&AppModelFraming::cropShapeIDChanged, &AppModelFraming::liveStraightenChanged,
          &AppModelFraming::liveOrientationChanged, &AppModelFraming::gestureStartChanged,
          &AppModelFraming::gestureLatestChanged})
        QObject::connect(&model.framing(), changed, later, qOverload<>(&QTimer::start));
    // Refreshes directly, without the timer, so the states are current before the menu is drawn.
    QObject::connect(&menu, &QMenu::aboutToShow, follower, refreshNow);
}
