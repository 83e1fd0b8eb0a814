/*
 * Parses dotted text into integers in one place, parts(), so whatever isValid() accepts compare()
 * can also order.
 */
#include "OrrinUpdates/UpdateVersion.h"

#include <QList>
#include <QStringList>

namespace UpdateVersion {

namespace {

// At most this many parts of at most nine digits each: a feed cannot make us hold big numbers.
constexpr int maxParts = 8;
// Nine digits reach at most 999999999, so the sums in parts() cannot overflow a qint64.
constexpr int maxDigits = 9;

std::optional<QList<qint64>> parts(const QString& version)
{
    const QStringList texts = version.split(QLatin1Char('.'));
    if (version.isEmpty() || texts.size() > maxParts)
        return std::nullopt;
    QList<qint64> numbers;
    for (const QString& text : texts) {
        // Catches a leading, trailing or doubled dot, since split() keeps the empty piece: "1..2"
        // gives "1", "" and "2".
        if (text.isEmpty() || text.size() > maxDigits)
            return std::nullopt;
        qint64 n = 0;
        for (QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            n = n * 10 + (c.unicode() - '0');
        }
        numbers.append(n);
    }
    return numbers;
}

}

std::optional<int> compare(const QString& a, const QString& b)
{
    const auto left = parts(a);
    const auto right = parts(b);
    if (!left || !right)
        return std::nullopt;
    // The shorter list is read as if padded with zeros: "2.1" against "2.1.3" ties twice, then
    // compares 0 with 3 and gives -1.
    const qsizetype n = std::max(left->size(), right->size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = i < left->size() ? left->at(i) : 0;
        const qint64 y = i < right->size() ? right->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool isValid(const QString& version)
{
    return parts(version).has_value();
}

}
