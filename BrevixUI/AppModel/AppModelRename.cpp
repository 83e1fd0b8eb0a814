// Renaming outputs: the pictures' own names, one at a time or for the selection under a naming
// rule, and back again on Undo and Redo. The model never renames files: the engine stores the
// names and they take effect at the next save.

#include "BrevixUI/AppModel/AppModelRename.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputRows.h"

#include <algorithm>
#include <memory>

namespace {

const QString renameAction = QStringLiteral("Rename");

using NameMap = QMap<int, std::optional<QString>>;

} // namespace

void AppModelRename::renameItem(int id, const std::optional<QString>& name)
{
    MainThread::require("AppModelRename::renameItem");
    const auto item = std::find_if(model().snapshot().items.cbegin(), model().snapshot().items.cend(),
                                   [id](const BatchItem& i) { return i.id == id; });
    if (item == model().snapshot().items.cend())
        return;
    // As typed: the engine trims, so a name differing only in spaces is still one step.
    if (item->customName == name)
        return;
    const NameMap before{{id, item->customName}};
    model().undoing().registerUndo(renameAction,
                         [before](AppModel& model) { model.renaming().restoreCustomNames(before, renameAction); });
    model().afterEngine(model().engine()->rename(id, name), [] {});
}

void AppModelRename::restoreCustomNames(const QMap<int, std::optional<QString>>& names, const QString& actionName)
{
    MainThread::require("AppModelRename::restoreCustomNames");
    NameMap inverse;
    for (const BatchItem& item : std::as_const(model().snapshot().items)) {
        if (names.contains(item.id))
            inverse.insert(item.id, item.customName);
    }
    model().undoing().registerUndo(actionName, [inverse, actionName](AppModel& model) {
        model.renaming().restoreCustomNames(inverse, actionName);
    });
    // One after another: the next name goes out only when the engine has taken the last.
    auto entries = std::make_shared<QList<std::pair<int, std::optional<QString>>>>();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        entries->append({it.key(), it.value()});
    const auto send = [this](const auto& self, const auto& entries, qsizetype index) -> void {
        if (index >= entries->size())
            return;
        const auto& [id, name] = (*entries)[index];
        model().afterEngine(model().engine()->rename(id, name),
                            [self, entries, index] { self(self, entries, index + 1); });
    };
    send(send, std::shared_ptr<const QList<std::pair<int, std::optional<QString>>>>(std::move(entries)), 0);
}

void AppModelRename::renameSelected(const NamingRule& rule)
{
    MainThread::require("AppModelRename::renameSelected");
    const QSet<int> ids = model().selecting().scopeIDs();
    if (ids.isEmpty())
        return;
    NameMap before;
    for (const BatchItem& item : std::as_const(model().snapshot().items)) {
        if (ids.contains(item.id))
            before.insert(item.id, item.customName);
    }
    // Filed before the engine answers, so the step exists even when nothing was renamed.
    model().undoing().registerUndo(renameAction,
                         [before](AppModel& model) { model.renaming().restoreCustomNames(before, renameAction); });
    model().afterEngine(model().engine()->renameOutputs(rule, ids), [this](int count) {
        if (count > 0)
            model().post(
                QStringLiteral("Renamed %1 file%2.").arg(count).arg(count == 1 ? QString() : QStringLiteral("s")));
        else
            model().post(std::nullopt);
    });
}

QStringList AppModelRename::outputNamesPreview(const NamingRule& rule, int limit) const
{
    MainThread::require("AppModelRename::outputNamesPreview");
    const QList<BatchItem> selected = model().selecting().selectedItems();
    QStringList names;
    if (!model().settings().outputs.isEmpty()) {
        // Each output adds its own ending, so a suffix rule names only the base here.
        if (selected.isEmpty())
            return names;
        const BatchItem& first = selected.first();
        const NamingRule forOutputs = OutputRows::forOutputs(rule);
        const QString base = Naming::outputBaseName(forOutputs, first.sourceURL, first.customName);
        for (const Delivery& delivery : Delivery::all(model().settings())) {
            if (names.size() >= limit)
                break;
            names.append(Naming::displayName(first.sourceURL, forOutputs, base, delivery));
        }
        return names;
    }
    // Made safe as the save will make it, so that a typed "/" or leading dot never shows as a
    // name no file will carry.
    const QString extension = fileExtension(model().settings().format);
    for (const BatchItem& item : selected) {
        if (names.size() >= limit)
            break;
        names.append(Naming::safeFileName(Naming::outputBaseName(rule, item.sourceURL, item.customName))
                     + QLatin1Char('.') + extension);
    }
    return names;
}

bool AppModelRename::requestRenameOnReturn(bool inList, bool renaming)
{
    MainThread::require("AppModelRename::requestRenameOnReturn");
    if (!inList || renaming || model().previewItemID() || model().croppingItemID())
        return false;
    const QList<BatchItem> selected = model().selecting().selectedItems();
    if (selected.size() != 1)
        return false;
    setRenameRequestID(selected.first().id);
    return true;
}

// ---- Stored properties ----

void AppModelRename::setRenameRequestID(std::optional<int> value)
{
    assign(m_renameRequestID, std::move(value), &AppModelRename::renameRequestIDChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelRename.cpp"
