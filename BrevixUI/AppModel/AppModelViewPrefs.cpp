// The main window's view preferences: live sizes when opened, sizes in the grid and the queue's
// order. Loaded once at launch from the store, without writing anything back; afterwards every
// change is written, then followed up (measuring, ranking) exactly as at loading.

#include "BrevixUI/AppModel/AppModelMeasuring.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"

#include "BrevixUI/AppModel/ViewPreferenceKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

namespace {

// A stored Boolean; anything else (absent, text, a number) is the default.
bool storedBool(const DefaultsStore& store, const QString& key, bool fallback)
{
    const QVariant value = store.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

// Stored text; none for anything else, so that a number or a Boolean never passes for a word.
std::optional<QString> storedText(const DefaultsStore& store, const QString& key)
{
    const QVariant value = store.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

void AppModelMeasuring::loadViewPreferences(std::shared_ptr<DefaultsStore> store)
{
    MainThread::require("AppModelMeasuring::loadViewPreferences");
    if (!store)
        return;
    // Applying what was read must not write it back: the store is attached only afterwards.
    setViewPreferences(nullptr);
    const DefaultsStore& read = *store;
    setLiveSizesWhenOpened(storedBool(read, ViewPreferenceKeys::liveSizesWhenOpened, true));
    const std::optional<QString> grid = storedText(read, ViewPreferenceKeys::gridSizes);
    setGridSizes(grid ? fromStoredName<GridSizes>(*grid).value_or(GridSizes::off) : GridSizes::off);
    const std::optional<QString> sort = storedText(read, ViewPreferenceKeys::sortKey);
    model().queue().setSortKey(sort ? SortKeys::fromRawValue(*sort).value_or(SortKey::added) : SortKey::added);
    model().queue().setSortReversed(storedBool(read, ViewPreferenceKeys::sortReversed, false));
    setViewPreferences(std::move(store));
}

bool AppModelMeasuring::compressOnDropInForce() const
{
    MainThread::require("AppModelMeasuring::compressOnDropInForce");
    return model().launchPreferences().pushedOnDrop().value_or(model().launchPreferences().compressOnDropPreference());
}
