// The guide's fixed content: sixteen sections of paragraphs and bullet lists, and the keyboard
// table. Block texts mark bold words with "**" and italic ones with "*" (GuideInline). Built once,
// on first use, on the main thread; never changed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Guide {

struct Block {
    enum class Kind { text, bullets };
    Kind kind = Kind::text;
    QStringList texts; // one paragraph, or one text per bullet

    static Block paragraph(QString text) { return {Kind::text, {std::move(text)}}; }
    static Block bullets(QStringList texts) { return {Kind::bullets, std::move(texts)}; }
    bool operator==(const Block&) const = default;
};

struct Section {
    QString title;
    QList<Block> blocks;

    // The section's anchor: Guide::slug of its title, as info panels and the features window name it.
    QString anchor() const;
};

struct Shortcut {
    QString keys; // as the menus carry them, in this desktop's words
    QString what;
};

const QList<Section>& sections();
const QList<Shortcut>& shortcuts();

}
