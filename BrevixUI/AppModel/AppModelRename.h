#pragma once
// The app model's renaming area: the pictures' own output names, one at a time or for the
// selection under a naming rule, their undo and redo, the examples the rename bar shows, and the
// in-place rename Return starts (AppModelRename.cpp). Reached through AppModel::renaming().

#include "BrevixUI/AppModel/AppModelArea.h"

#include "BrevixCore/Settings/NamingRule.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class AppModelRename final : public AppModelArea
{
    Q_OBJECT
public:
    using AppModelArea::AppModelArea;

    // One picture's own name (none or spaces: back to the naming rule); one "Rename" step.
    void renameItem(int id, const std::optional<QString>& name);
    // Sets these pictures' own names one after another, filing the names they had as the next
    // undo step under `actionName`: the undo and redo of both renames.
    void restoreCustomNames(const QMap<int, std::optional<QString>>& names, const QString& actionName);
    // The rename bar's Apply: every picture of the scope named under the rule, one "Rename" step.
    void renameSelected(const NamingRule& rule);
    // Example file names of the selection under the rule, at most `limit`.
    QStringList outputNamesPreview(const NamingRule& rule, int limit) const;
    // Return on the queue: starts the in-place rename of the one selected picture in the list.
    bool requestRenameOnReturn(bool inList, bool renaming);

    // The picture whose name the list edits in place; a stored property, changed only for real.
    const std::optional<int>& renameRequestID() const { return use(m_renameRequestID); }
    void setRenameRequestID(std::optional<int> value);

signals:
    void renameRequestIDChanged();

private:
    std::optional<int> m_renameRequestID;
};
