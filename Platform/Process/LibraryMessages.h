#pragma once
// Messages that libraries print for developers (Qt's warnings about the runtime folder, fonts or
// the display, a codec's notes on a damaged file) are not meant for the person running Tessary:
// they go through this one place and stay quiet unless TESSARY_DEBUG is set to something other
// than "0". A fatal message is always shown, since the process ends with it.

#include <QByteArrayView>
#include <QString>

namespace LibraryMessages {

// Routes Qt's messages here. Call first thing in main, before any Qt object exists.
void installForQt();

// Whether library messages are shown (TESSARY_DEBUG set and not "0"); read once.
bool shown();

// Writes one library message to standard error when they are shown, prefixed with its source
// ("qt", "libraw", ...) so that a developer knows who said it.
void write(QByteArrayView source, const QString& text);

}
