// The seven kinds of value a preference can hold, as QVariants: bool, qint64 (integer), double,
// QString, QByteArray (data), QVariantList (array) and QVariantMap (dictionary), nested freely.
#pragma once

#include <QVariant>

namespace DefaultsValue {

// The value in its canonical kind (every integer type becomes qint64, float becomes double, a
// string list becomes an array, a hash becomes a dictionary), or an invalid QVariant when it holds
// something a preference cannot (a date, a colour, an unsigned integer above the qint64 range, ...).
QVariant normalized(const QVariant& value);

// Equal kinds and contents; an integer and a double are equal when their numbers are, because the
// store's file cannot tell 2 from 2.0.
bool equal(const QVariant& a, const QVariant& b);

}
