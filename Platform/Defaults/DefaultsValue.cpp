/*
 * Reduces a QVariant to the few kinds a preference may hold, and compares two such values. Lists
 * and maps are walked recursively, so one unsupported entry at any depth makes the whole value
 * invalid. Comparison expects both sides to be normalized already: integers are then qint64 and
 * containers are lists or maps, which is why just those kinds get a branch of their own.
 */
#include "Platform/Defaults/DefaultsValue.h"

#include <QStringList>
#include <QVariantHash>

#include <limits>

namespace DefaultsValue {

namespace {

// Knows only the two number kinds that normalized() produces; a plain int would not count here.
bool isNumber(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::LongLong || type == QMetaType::Double;
}

// Returns a QVariant, not a list, so that failure (invalid) stays distinct from an empty list,
// which is a valid value.
QVariant normalizedList(const QVariantList& list)
{
    QVariantList result;
    result.reserve(list.size());
    for (const QVariant& entry : list) {
        QVariant normal = normalized(entry);
        if (!normal.isValid())
            return {};
        result.append(normal);
    }
    return result;
}

// Serves both maps and hashes; the entries of a hash come out sorted by key, because the result is
// a QVariantMap.
template <typename Map>
QVariant normalizedMap(const Map& map)
{
    QVariantMap result;
    for (auto it = map.begin(); it != map.end(); ++it) {
        QVariant normal = normalized(it.value());
        if (!normal.isValid())
            return {};
        result.insert(it.key(), normal);
    }
    return result;
}

}

QVariant normalized(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Long: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::UChar: case QMetaType::SChar:
        return QVariant(qint64(value.toLongLong()));
    case QMetaType::ULong: case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // 9223372036854775807 still fits; one more would turn negative in the cast below, so it is
        // refused.
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return {};
        return QVariant(qint64(number));
    }
    case QMetaType::Double: case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::QStringList: {
        const QStringList strings = value.toStringList();
        return normalizedList(QVariantList(strings.begin(), strings.end()));
    }
    case QMetaType::QVariantList:
        return normalizedList(value.toList());
    case QMetaType::QVariantMap:
        return normalizedMap(value.toMap());
    case QMetaType::QVariantHash:
        return normalizedMap(value.toHash());
    default:
        return {};
    }
}

bool equal(const QVariant& a, const QVariant& b)
{
    if (isNumber(a) && isNumber(b)) {
        // Two integers are not compared as doubles, which would make 9007199254740993 equal to
        // 9007199254740992.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong)
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList left = a.toList(), right = b.toList();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!equal(left[i], right[i]))
                return false;
        }
        return true;
    }
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap left = a.toMap(), right = b.toMap();
        if (left.size() != right.size())
            return false;
        // Both maps are sorted by key and have the same size, so walking them in step pairs equal
        // keys; the first mismatch settles it.
        for (auto it = left.begin(), other = right.begin(); it != left.end(); ++it, ++other) {
            if (it.key() != other.key() || !equal(it.value(), other.value()))
                return false;
        }
        return true;
    }
    return a == b;
}

}
