// How the chips under the watermark text field reach it: while the field is being edited, a
// chip's text goes in at the caret (replacing the selection), spaced from its neighbours only where
// needed, and the mark's text follows at once. The text goes straight into the field's document as
// pieces; no clipboard is involved. The field is held weakly: once it is gone, or while it is not
// being edited, insert() answers false and the caller appends instead. Main thread.
#pragma once

#include <QObject>
#include <QPointer>

class TokenTextField;

class TokenInserter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void setField(TokenTextField* field) { m_field = field; }
    TokenTextField* field() const { return m_field; }

    // Whether the live field took the text.
    bool insert(const QString& text);

    // The text trimmed of spaces and tabs, with one space in front when the character before the
    // selection in `whole` is not whitespace, and one behind when the one after it is not (a chip
    // counts as a character). Positions in UTF-16 units.
    static QString spaced(const QString& text, const QString& whole, int selectionStart, int selectionLength);

private:
    QPointer<TokenTextField> m_field;
};
