/*
 * Turns marked text into styled runs in one scan: each mark closes the run gathered so far and
 * toggles a style for what follows.
 */
#include "BrevixUI/Guide/GuideInline.h"

namespace Guide {

QList<InlineRun> parseInline(const QString& text)
{
    QList<InlineRun> runs;
    InlineRun current;
    const auto flush = [&] {
        if (current.text.isEmpty())
            return;
        // An empty marked stretch, as in "a****b", leaves two plain neighbours; they are joined
        // into "ab".
        if (!runs.isEmpty() && runs.last().bold == current.bold && runs.last().italic == current.italic)
            runs.last().text += current.text;
        else
            runs.append(current);
        current.text.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('*')) {
            current.text += text.at(i);
            continue;
        }
        flush();
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*')) {
            current.bold = !current.bold;
            // Steps over the second asterisk, which would otherwise be read as another mark.
            ++i;
        } else {
            current.italic = !current.italic;
        }
    }
    if (current.bold || current.italic) {
        // A mark left open: the text as written.
        if (text.isEmpty())
            return {};
        return {InlineRun{text, false, false}};
    }
    flush();
    return runs;
}

}
