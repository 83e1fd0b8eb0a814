// The queue's search, status filter and sort: which pictures the queue shows and in what order.
// The sort runs only when the rank is rebuilt; showing the queue only looks ranks up.

#include "BrevixUI/AppModel/AppModelQueue.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/ViewPreferenceKeys.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace {

constexpr std::array<std::pair<AppModelQueue::SearchFilter, const char*>, 4> filterNames{{
    {AppModelQueue::SearchFilter::all, "all"},
    {AppModelQueue::SearchFilter::needsAttention, "needsAttention"},
    {AppModelQueue::SearchFilter::kept, "kept"},
    {AppModelQueue::SearchFilter::compressed, "compressed"},
}};

// Only spaces and tabs: a line break typed into the field is part of the search.
QString trimmedOfSpacesAndTabs(const QString& text)
{
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Decomposed, without combining marks, case-folded: "É" and "e" fold alike, in every locale.
QString folded(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString bare;
    bare.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (!c.isMark())
            bare.append(c);
    }
    return bare.toCaseFolded();
}

} // namespace

const QList<BatchItem>& AppModelQueue::snapshotItems() const
{
    return model().snapshot().items;
}

QList<AppModelQueue::SearchFilter> AppModelQueue::allSearchFilters()
{
    QList<SearchFilter> filters;
    for (const auto& [filter, name] : filterNames)
        filters.append(filter);
    return filters;
}

QString AppModelQueue::rawValue(SearchFilter filter)
{
    for (const auto& [f, name] : filterNames) {
        if (f == filter)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("all");
}

std::optional<AppModelQueue::SearchFilter> AppModelQueue::searchFilterFromRawValue(const QString& raw)
{
    for (const auto& [filter, name] : filterNames) {
        if (raw == QLatin1String(name))
            return filter;
    }
    return std::nullopt;
}

bool AppModelQueue::admits(SearchFilter filter, const BatchItem& item)
{
    // The picture's own flags decide kept or compressed, not those of its outputs; a picture
    // without a result yet is neither.
    const bool kept = item.alreadyOptimal || item.mustKeepOriginal;
    switch (filter) {
    case SearchFilter::all:
        return true;
    case SearchFilter::needsAttention:
        return item.status.is(ItemStatus::Kind::failed);
    case SearchFilter::kept:
        return item.resultBytes().has_value() && kept;
    case SearchFilter::compressed:
        return item.resultBytes().has_value() && !kept;
    }
    return true;
}

bool AppModelQueue::nameMatches(const QString& displayName, const QString& searchText)
{
    return folded(displayName).contains(folded(trimmedOfSpacesAndTabs(searchText)));
}

bool AppModelQueue::isSearching() const
{
    MainThread::require("AppModelQueue::isSearching");
    return !trimmedOfSpacesAndTabs(m_searchText).isEmpty();
}

QList<BatchItem> AppModelQueue::items(SearchFilter matching) const
{
    MainThread::require("AppModelQueue::items");
    QList<BatchItem> admitted;
    std::copy_if(model().snapshot().items.cbegin(), model().snapshot().items.cend(), std::back_inserter(admitted),
                 [matching](const BatchItem& item) { return admits(matching, item); });
    return admitted;
}

BatchSnapshot::Changes AppModelQueue::visibleChanges() const
{
    MainThread::require("AppModelQueue::visibleChanges");
    if (isSearching() || m_searchFilter != SearchFilter::all || !m_sortRank.isEmpty())
        return {};
    return model().snapshot().changes;
}

QList<BatchItem> AppModelQueue::visibleItems(const QList<BatchItem>& items) const
{
    MainThread::require("AppModelQueue::visibleItems");
    const bool searching = isSearching();
    QList<BatchItem> kept;
    if (!searching && m_searchFilter == SearchFilter::all) {
        kept = items;
    } else {
        const QString needle = folded(trimmedOfSpacesAndTabs(m_searchText));
        for (const BatchItem& item : items) {
            if (admits(m_searchFilter, item) && (!searching || folded(item.displayName()).contains(needle)))
                kept.append(item);
        }
    }
    if (m_sortRank.isEmpty())
        return kept;
    // Pictures added since the rank was built (during a run) come last, in batch order.
    const auto rank = [this](const BatchItem& item) {
        return m_sortRank.value(item.id, std::numeric_limits<int>::max());
    };
    std::stable_sort(kept.begin(), kept.end(),
                     [&rank](const BatchItem& a, const BatchItem& b) { return rank(a) < rank(b); });
    return kept;
}

void AppModelQueue::rebuildSortRank()
{
    MainThread::require("AppModelQueue::rebuildSortRank");
    if (m_sortKey == SortKey::added && !m_sortReversed) {
        setSortRank({});
        return;
    }
    const QList<BatchItem> ordered = SortKeys::sorted(m_sortKey, model().snapshot().items, m_sortReversed);
    QHash<int, int> ranks;
    ranks.reserve(ordered.size());
    for (int position = 0; position < ordered.size(); ++position)
        ranks.insert(ordered[position].id, position);
    setSortRank(std::move(ranks));
}

void AppModelQueue::setSort(SortKey key)
{
    MainThread::require("AppModelQueue::setSort");
    // The same header again: reversed, then back to batch order.
    if (key != SortKey::added && key == m_sortKey) {
        if (!m_sortReversed) {
            setSortReversed(true);
        } else {
            setSortReversed(false);
            setSortKey(SortKey::added);
        }
        return;
    }
    setSortReversed(false);
    setSortKey(key);
}

void AppModelQueue::requestSearchFocus()
{
    MainThread::require("AppModelQueue::requestSearchFocus");
    setSearchFocusRequests(m_searchFocusRequests + 1);
}

// ---- Stored properties ----

void AppModelQueue::setSearchText(QString value)
{
    assign(m_searchText, std::move(value), &AppModelQueue::searchTextChanged);
}

void AppModelQueue::setSearchFocusRequests(int value)
{
    assign(m_searchFocusRequests, std::move(value), &AppModelQueue::searchFocusRequestsChanged);
}

void AppModelQueue::setSearchFilter(SearchFilter value)
{
    assign(m_searchFilter, std::move(value), &AppModelQueue::searchFilterChanged);
}

void AppModelQueue::setSortKey(SortKey value)
{
    // A new order is ranked at once; the same key again changes nothing.
    if (!assign(m_sortKey, value, &AppModelQueue::sortKeyChanged))
        return;
    if (model().measuring().viewPreferences())
        model().measuring().viewPreferences()->setString(ViewPreferenceKeys::sortKey, SortKeys::rawValue(value));
    rebuildSortRank();
}

void AppModelQueue::setSortReversed(bool value)
{
    if (!assign(m_sortReversed, value, &AppModelQueue::sortReversedChanged))
        return;
    if (model().measuring().viewPreferences())
        model().measuring().viewPreferences()->setBool(ViewPreferenceKeys::sortReversed, value);
    rebuildSortRank();
}

void AppModelQueue::setSortRank(QHash<int, int> value)
{
    assign(m_sortRank, std::move(value), &AppModelQueue::sortRankChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelQueue.cpp"
