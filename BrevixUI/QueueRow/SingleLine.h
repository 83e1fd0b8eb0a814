// Names come from disk and from the clipboard: they may hold line breaks, tabs, other control
// characters and bidirectional overrides. Drawn as they are, a name could break the row onto
// several lines or turn the rest of the row around; shown through this, it is one line of plain
// text that reads in its own order.
#pragma once

#include <QString>

// Line breaks and tabs become spaces; other control characters and the bidirectional embedding,
// override and isolate characters are left out.
QString singleLine(const QString& text);
