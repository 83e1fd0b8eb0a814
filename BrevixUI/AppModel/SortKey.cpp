#include "BrevixUI/AppModel/SortKey.h"

#include "BrevixUI/AppModel/StatusWord.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <utility>

namespace {

struct KeyFacts
{
    SortKey key;
    const char* raw;
    const char* normal;
    const char* reversed;
};

constexpr std::array facts{
    KeyFacts{SortKey::added, "added", "first added first", "last added first"},
    KeyFacts{SortKey::name, "name", "A to Z", "Z to A"},
    KeyFacts{SortKey::original, "original", "biggest first", "smallest first"},
    KeyFacts{SortKey::compressed, "compressed", "biggest first", "smallest first"},
    KeyFacts{SortKey::saved, "saved", "biggest first", "smallest first"},
    KeyFacts{SortKey::status, "status", "problems first", "problems last"},
};

const KeyFacts& factsOf(SortKey key)
{
    return *std::find_if(facts.cbegin(), facts.cend(), [key](const KeyFacts& f) { return f.key == key; });
}

enum class Order { ascending, same, descending };

// Larger first: the left one goes first when it is the larger.
template<typename T>
Order largerFirst(T left, T right)
{
    if (left == right)
        return Order::same;
    return left > right ? Order::ascending : Order::descending;
}

// The file manager's order of names: digit runs by value, letters without case, the user's locale.
QCollator nameCollator()
{
    // The C locale (C.UTF-8 and unset LANG) has no collation: Qt would compare code points there
    // and ignore numbers, so such sessions get a neutral English order instead.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// None when the key has no answer for one of the two (a missing compressed size or saving).
std::optional<Order> compare(SortKey key, const BatchItem& left, const BatchItem& right, const QCollator& collator)
{
    switch (key) {
    case SortKey::added:
        return Order::same;
    case SortKey::name: {
        const int c = collator.compare(left.displayName(), right.displayName());
        return c == 0 ? Order::same : (c < 0 ? Order::ascending : Order::descending);
    }
    case SortKey::original:
        return largerFirst(left.originalBytes, right.originalBytes);
    case SortKey::compressed: {
        const auto l = left.resultBytes(), r = right.resultBytes();
        if (!l || !r)
            return std::nullopt;
        return largerFirst(*l, *r);
    }
    case SortKey::saved: {
        const auto l = left.savedPercent(), r = right.savedPercent();
        if (!l || !r)
            return std::nullopt;
        return largerFirst(*l, *r);
    }
    case SortKey::status: {
        const int l = SortKeys::statusRank(statusWord(left)), r = SortKeys::statusRank(statusWord(right));
        return l == r ? Order::same : (l < r ? Order::ascending : Order::descending);
    }
    }
    return Order::same;
}

bool hasValue(SortKey key, const BatchItem& item)
{
    if (key == SortKey::compressed)
        return item.resultBytes().has_value();
    if (key == SortKey::saved)
        return item.savedPercent().has_value();
    return true;
}

} // namespace

namespace SortKeys {

QList<SortKey> allCases()
{
    QList<SortKey> keys;
    for (const KeyFacts& f : facts)
        keys.append(f.key);
    return keys;
}

QString rawValue(SortKey key)
{
    return QString::fromLatin1(factsOf(key).raw);
}

std::optional<SortKey> fromRawValue(const QString& raw)
{
    for (const KeyFacts& f : facts) {
        if (raw == QLatin1String(f.raw))
            return f.key;
    }
    return std::nullopt;
}

QString directionLabel(SortKey key, bool reversed)
{
    const KeyFacts& f = factsOf(key);
    return QString::fromLatin1(reversed ? f.reversed : f.normal);
}

int statusRank(const QString& statusWord)
{
    static const std::array<const char*, 9> ranked{"Unreadable", "Failed",  "Cancelled", "Changed", "Compressing",
                                                   "Queued",     "Ready",   "Skipped",   "Saved"};
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (statusWord == QLatin1String(ranked[i]))
            return int(i);
    }
    return int(ranked.size());
}

QList<BatchItem> sorted(SortKey key, const QList<BatchItem>& items, bool reversed)
{
    if (key == SortKey::added) {
        QList<BatchItem> result = items;
        if (reversed)
            std::reverse(result.begin(), result.end());
        return result;
    }
    const QCollator collator = nameCollator();
    QList<qsizetype> order(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        order[i] = i;
    // Every tie is broken by batch position, so this is a strict total order and the result does
    // not depend on the sort's stability.
    const auto precedes = [&](qsizetype l, qsizetype r) {
        const BatchItem& left = items[l];
        const BatchItem& right = items[r];
        const std::optional<Order> o = compare(key, left, right, collator);
        if (!o) {
            const bool lHas = hasValue(key, left), rHas = hasValue(key, right);
            if (lHas != rHas)
                return lHas;
            return l < r;
        }
        switch (*o) {
        case Order::ascending:
            return !reversed;
        case Order::descending:
            return reversed;
        case Order::same:
            break;
        }
        return l < r;
    };
    std::sort(order.begin(), order.end(), precedes);
    QList<BatchItem> result;
    result.reserve(items.size());
    for (qsizetype i : order)
        result.append(items[i]);
    return result;
}

} // namespace SortKeys
