#pragma once
// The app model's saving area: the main button (what it does now, its titles, a press of it) and
// the save flow: asking for a folder, refusing a watched one, one save at a time, the engine's
// save and its outcome as a notice or a trouble, the trouble banner's actions, and showing files
// in the file manager (AppModelSaving.cpp). Reached through AppModel::saving().

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/AppModel/AppModelTypes.h"
#include "BrevixUI/AppModel/ModelDialogs.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Engine/SaveOutcome.h"
#include "BrevixCore/Troubles/Trouble.h"
#include "Platform/SecurityScope/ScopedAccess.h"

#include <QFuture>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class AppModelSaving final : public AppModelArea
{
    Q_OBJECT
public:
    using PrimaryAction = AppModelTypes::PrimaryAction;
    // Supplies the folder to save into, or none when the user chose none.
    using DestinationChooser = std::function<std::optional<QString>()>;

    using AppModelArea::AppModelArea;

    // What the main button does now, read afresh on every call, and its two titles.
    PrimaryAction primaryAction() const;
    QString primaryActionTitle() const;
    QString primaryActionSpokenTitle() const;
    // The two titles of an action found once (each pass over the batch counts its pictures).
    static QString titleOf(const PrimaryAction& action);
    static QString spokenTitleOf(const PrimaryAction& action);
    // A press of the main button: ends a drag, logs one line under "primary-action", then says
    // why there is nothing to do, saves on the next turn, or queues the pictures in scope.
    void performPrimaryAction();
    // Saves those pictures (all of them) into a folder from `chooseDestination`, unless it is a
    // watched one; the outcome is reported when the engine answers. With no compressed copy to
    // write, the save only renames the files saved before whose names changed, where they are,
    // and asks for no folder.
    // One save at a time: while one runs (its folder panel included), another is not started.
    void saveSelected(const QSet<int>& ids);
    void saveAll();
    // What a save of those pictures (all of them) would write: the ready ones and the saved ones
    // whose names the naming rule would now change.
    int savableCount(const std::optional<QSet<int>>& ids) const;
    // Holds access to the folder for this save alone while the engine saves, then records the
    // batch in the history.
    QFuture<SaveOutcome> saveResults(const std::optional<QSet<int>>& ids, const QString& folder);
    // Trouble for failures, and one notice line of what the save did; with `into`, the line says
    // which folder the files went to.
    void reportSave(const SaveOutcome& outcome, const std::optional<QString>& into = std::nullopt);
    // False, after posting why, when the folder is watched or lies inside a watched one.
    bool refuseWatchFolderDestination(const QString& folder);
    // An action of the trouble banner, which speaks for the whole save. "Choose another folder…"
    // asks for a folder with the save panel and saves there the pictures whose save failed; "Try
    // the rest" and "Try again" save them again where they failed, and retry failed pictures. (A
    // picture's failure block acts for that picture alone: AppModelPictures::performBlockAction.)
    void performTroubleAction(Trouble::Action action);
    // Shows the pictures' saved files (their sources when never saved) in the file manager.
    void revealInFinder(const QList<BatchItem>& items);
    // The saved files of the batch, in batch order.
    QStringList savedOutputURLs() const;
    // The default of `chooseDestination`: the fixed save folder, else the folder panel; the folder
    // is recorded among the recent save folders as soon as it is chosen.
    std::optional<QString> pickDestination();
    // The folder panel with its "Always save here" box; writes "saveLocationPath",
    // "saveLocationBookmark" and "saveLocationMode": "fixed" when ticked, "ask" when not.
    std::optional<QString> chooseSaveLocation();
    // One picture's "Choose another folder…", on the next turn: the folder panel, opened where the
    // picture's save failed while that folder is there, with "Always save here" unticked; the
    // picture alone is saved into the folder chosen (the other failed saves stay where they
    // are) and the notice names the folder. A rescue of one picture changes no preference: only
    // a ticked box makes the folder the fixed one, as the panel of a save does.
    void saveElsewhere(int id);

    // Stored properties; the writers tell observers only of a real change, except that every
    // assignment of the closure is one.
    ScopedAccess& saveScope() { return use(m_saveScope); }
    const DestinationChooser& chooseDestination() const { return use(m_chooseDestination); }
    bool isSaving() const { return use(m_isSaving); }
    void setChooseDestination(DestinationChooser value);
    void setIsSaving(bool value);

signals:
    void chooseDestinationChanged();
    void isSavingChanged();

private:
    // Save All and Save Selected after their checks: the folder, then the save, one at a time; a
    // save that only renames files saved before renames them where they are.
    void saveInto(const std::optional<QSet<int>>& ids);
    // Whether those pictures (all of them) hold compressed copies not yet saved.
    bool writesNewFiles(const std::optional<QSet<int>>& ids) const;
    // Shows the pictures' own files, saved or not, in the file manager.
    void revealSources(const QList<BatchItem>& items);
    // The pictures whose last save failed, by the folder it failed in, in batch order.
    QList<std::pair<QString, QSet<int>>> unsavedByFolder() const;
    // Saves them into a folder chosen in the save panel, or again where they failed.
    void saveUnsavedElsewhere();
    void saveUnsavedAgain();
    // Writes the panel's choice as the save location: the folder, its bookmark, and the mode the
    // box says.
    void storeSaveLocation(const ModelDialogs::FolderChoice& choice);

    ScopedAccess m_saveScope;
    DestinationChooser m_chooseDestination = [this] { return pickDestination(); };
    bool m_isSaving{false};
};
