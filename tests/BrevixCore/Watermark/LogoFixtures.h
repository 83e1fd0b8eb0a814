#pragma once
// Vector logos made by the tests: 200 × 100 units, the left half red, the right half empty.

#include <QByteArray>

namespace LogoFixtures {
QByteArray svg();
QByteArray pdf();
}
