#pragma once
// The app model's queue area: the search, the status filter and the sort, which decide which
// pictures the queue shows and in what order (AppModelQueue.cpp). The sort runs only when the
// rank is rebuilt; showing the queue only looks ranks up. Reached through AppModel::queue().
// Whether the search field holds the keys (searchFocused) is the model's own: every view with keys
// of its own reads it.

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/AppModel/AppModelTypes.h"
#include "BrevixUI/AppModel/SortKey.h"

#include "BrevixCore/Batch/BatchSnapshot.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class AppModelQueue final : public AppModelArea
{
    Q_OBJECT
public:
    using SearchFilter = AppModelTypes::SearchFilter;

    using AppModelArea::AppModelArea;

    // The filters in the order the filter menu lists them, and their stored names ("all",
    // "needsAttention", "kept", "compressed").
    static QList<SearchFilter> allSearchFilters();
    static QString rawValue(SearchFilter filter);
    static std::optional<SearchFilter> searchFilterFromRawValue(const QString& raw);
    // Whether the filter lets the picture through, whatever its name.
    static bool admits(SearchFilter filter, const BatchItem& item);
    // Whether the name matches the search text as typed: spaces and tabs at the ends do not
    // count, and letters match whatever their case or accents, in no particular locale.
    static bool nameMatches(const QString& displayName, const QString& searchText);
    // True unless the search text is empty once spaces and tabs at its ends are gone.
    bool isSearching() const;
    // The snapshot's pictures the filter lets through, in batch order; the search is ignored.
    QList<BatchItem> items(SearchFilter matching) const;
    // The pictures the queue shows: narrowed by the filter and the search, in the ranked order,
    // pictures without a rank last in batch order. Computed afresh on every call.
    QList<BatchItem> visibleItems(const QList<BatchItem>& items) const;
    QList<BatchItem> visibleItems() const { return visibleItems(snapshotItems()); }
    // The held snapshot's record of where its pictures changed (BatchChanges.h) while
    // `visibleItems()` are its pictures as they are (nothing filtered, searched or ranked), so
    // that a view of them can read only the pictures that changed; none otherwise.
    BatchSnapshot::Changes visibleChanges() const;
    // The ranks of the snapshot's pictures under the sort key; empty for batch order.
    void rebuildSortRank();
    // A click on a column header: a new key ascending, the same key reversed, then batch order.
    void setSort(SortKey key);
    // The "Find a Picture" command: the search field takes focus.
    void requestSearchFocus();

    // Stored properties; the writers tell observers only of a real change. A new sort key or
    // direction is stored in the view preferences and ranked at once.
    const QString& searchText() const { return use(m_searchText); }
    int searchFocusRequests() const { return use(m_searchFocusRequests); }
    SearchFilter searchFilter() const { return use(m_searchFilter); }
    SortKey sortKey() const { return use(m_sortKey); }
    bool sortReversed() const { return use(m_sortReversed); }
    const QHash<int, int>& sortRank() const { return use(m_sortRank); }
    void setSearchText(QString value);
    void setSearchFocusRequests(int value);
    void setSearchFilter(SearchFilter value);
    void setSortKey(SortKey value);
    void setSortReversed(bool value);
    void setSortRank(QHash<int, int> value);

signals:
    void searchTextChanged();
    void searchFocusRequestsChanged();
    void searchFilterChanged();
    void sortKeyChanged();
    void sortReversedChanged();
    void sortRankChanged();

private:
    // The snapshot's pictures, as the model holds them.
    const QList<BatchItem>& snapshotItems() const;

    QString m_searchText;
    int m_searchFocusRequests{0};
    SearchFilter m_searchFilter{SearchFilter::all};
    SortKey m_sortKey{SortKey::added};
    bool m_sortReversed{false};
    QHash<int, int> m_sortRank;
};
