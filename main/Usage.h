// The usage text of `tessary --help`.
#pragma once

#include <QTextStream>

namespace Usage {

void print(QTextStream& out);

}
