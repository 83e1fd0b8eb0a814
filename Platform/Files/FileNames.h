// File names as the kernel keeps them: bytes, usually but not always UTF-8. A name written by a
// camera card, an old archive or another locale can hold bytes that are no UTF-8 at all, and such
// a file must still be found, read and moved under its own name. Decoding maps each byte that is
// not part of valid UTF-8 to one lone low surrogate (U+DC80 to U+DCFF, a code point no valid
// UTF-8 text decodes to), and encoding maps it back, so decode and encode round-trip any bytes.
// Qt's own QFile::decodeName replaces such bytes with U+FFFD and cannot give them back.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileNames {

QString decode(const QByteArray& bytes);
QString decode(const char* bytes);
QByteArray encode(const QString& name);

}
