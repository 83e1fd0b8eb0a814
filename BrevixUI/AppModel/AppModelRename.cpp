// Renaming outputs: the pictures' own names, one at a time or for the selection under a naming
// rule, and back again on Undo and Redo. The model never renames files: the engine stores the
// names and they take effect at the next save.

#include "BrevixUI/AppModel/AppModel.h"

#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputRows.h"

#include <algorithm>
#include <memory>

namespace {

const QString renameAction = QStringLiteral("Rename");

using NameMap = QMap<int, std::optional<QString>>;

} // namespace

void AppModel::renameItem(int id, const std::optional<QString>& name)
{
    MainThread::require("AppModel::renameItem");
    const auto item = std::find_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(),
                                   [id](const BatchItem& i) { return i.id == id; });
    if (item == m_snapshot.items.cend())
        return;
    // As typed: the engine trims, so a name differing only in spaces is still one step.
    if (item->customName == name)
        return;
    const NameMap before{{id, item->customName}};
    registerUndo(renameAction, [before](AppModel& model) { model.restoreCustomNames(before, renameAction); });
    afterEngine(m_engine->rename(id, name), [] {});
}

void AppModel::restoreCustomNames(const QMap<int, std::optional<QString>>& names, const QString& actionName)
{
    MainThread::require("AppModel::restoreCustomNames");
    NameMap inverse;
    for (const BatchItem& item : std::as_const(m_snapshot.items)) {
        if (names.contains(item.id))
            inverse.insert(item.id, item.customName);
    }
    registerUndo(actionName, [inverse, actionName](AppModel& model) { model.restoreCustomNames(inverse, actionName); });
    // One after another: the next name goes out only when the engine has taken the last.
    auto entries = std::make_shared<QList<std::pair<int, std::optional<QString>>>>();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        entries->append({it.key(), it.value()});
    const auto send = [this](const auto& self, const auto& entries, qsizetype index) -> void {
        if (index >= entries->size())
            return;
        const auto& [id, name] = (*entries)[index];
        afterEngine(m_engine->rename(id, name), [self, entries, index] { self(self, entries, index + 1); });
    };
    send(send, std::shared_ptr<const QList<std::pair<int, std::optional<QString>>>>(std::move(entries)), 0);
}

void AppModel::renameSelected(const NamingRule& rule)
{
    MainThread::require("AppModel::renameSelected");
    const QSet<int> ids = scopeIDs();
    if (ids.isEmpty())
        return;
    NameMap before;
    for (const BatchItem& item : std::as_const(m_snapshot.items)) {
        if (ids.contains(item.id))
            before.insert(item.id, item.customName);
    }
    // Filed before the engine answers, so the step exists even when nothing was renamed.
    registerUndo(renameAction, [before](AppModel& model) { model.restoreCustomNames(before, renameAction); });
    afterEngine(m_engine->renameOutputs(rule, ids), [this](int count) {
        if (count > 0)
            post(QStringLiteral("Renamed %1 file%2.").arg(count).arg(count == 1 ? QString() : QStringLiteral("s")));
        else
            post(std::nullopt);
    });
}

QStringList AppModel::outputNamesPreview(const NamingRule& rule, int limit) const
{
    MainThread::require("AppModel::outputNamesPreview");
    const QList<BatchItem> selected = selectedItems();
    QStringList names;
    if (!m_settings.outputs.isEmpty()) {
        // Each output adds its own ending, so a suffix rule names only the base here.
        if (selected.isEmpty())
            return names;
        const BatchItem& first = selected.first();
        const NamingRule forOutputs = OutputRows::forOutputs(rule);
        const QString base = Naming::outputBaseName(forOutputs, first.sourceURL, first.customName);
        for (const Delivery& delivery : Delivery::all(m_settings)) {
            if (names.size() >= limit)
                break;
            names.append(Naming::displayName(first.sourceURL, forOutputs, base, delivery));
        }
        return names;
    }
    // Made safe as the save will make it, so that a typed "/" or leading dot never shows as a
    // name no file will carry.
    const QString extension = fileExtension(m_settings.format);
    for (const BatchItem& item : selected) {
        if (names.size() >= limit)
            break;
        names.append(Naming::safeFileName(Naming::outputBaseName(rule, item.sourceURL, item.customName))
                     + QLatin1Char('.') + extension);
    }
    return names;
}

bool AppModel::requestRenameOnReturn(bool inList, bool renaming)
{
    MainThread::require("AppModel::requestRenameOnReturn");
    if (!inList || renaming || m_previewItemID || m_croppingItemID)
        return false;
    const QList<BatchItem> selected = selectedItems();
    if (selected.size() != 1)
        return false;
    setRenameRequestID(selected.first().id);
    return true;
}
