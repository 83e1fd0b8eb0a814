// Linux file names are bytes, not text: a name may hold bytes that are not UTF-8 (a camera card
// written elsewhere, an old archive). The system keeps such names byte for byte. Bytes that do not
// form UTF-8 travel in a QString as lone low surrogates U+DC80…U+DCFF, one per byte; no name that
// decodes as UTF-8 can hold one, so every name read from the kernel goes back to it unchanged.
// Qt's own conversions would turn those bytes into U+FFFD and name another (missing) file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace NativeNames {

// A name or path as the kernel gave it (readdir, argv, realpath), byte-exact.
QString decode(QByteArrayView bytes);
// The kernel's bytes for a name or path made by decode(); other text is written as UTF-8.
QByteArray encode(const QString& text);
// Whether the text carries bytes that are not UTF-8.
bool holdsRawBytes(const QString& text);

// The name as a person reads it in a terminal: unchanged when it is plain printable text, else
// quoted the way a shell reads it back ($'…' with \xHH, \n, \t, \' and \\), so that control
// characters never reach the terminal and the exact bytes can be pasted into a command.
QString printable(const QString& text);

}
