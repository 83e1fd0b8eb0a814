// The guide's inline marks: "**" around bold words, "*" around italic ones, nothing else. Every
// other character, whitespace included, is kept as it is. A text whose marks do not pair up (an
// opening mark never closed) is shown whole as plain text, marks included. One pass over the
// text; pure.
#pragma once

#include <QList>
#include <QString>

namespace Guide {

struct InlineRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool operator==(const InlineRun&) const = default;
};

// The runs of `text` in order; adjacent runs differ in style. An empty text gives no runs.
QList<InlineRun> parseInline(const QString& text);

}
