// The watermark's text as one line of plain text runs and metadata chips. The mark's text holds a
// token as its placeholder ("{Year}"); the field shows it as a chip with the token's title. What
// the user types stays plain text (a typed "{Year}" becomes a chip only when the field is next
// filled from the mark's text). Copy, cut and drags out carry plain text with placeholders; paste
// and drops take plain text only, as one line.
//
// The field writes every change to its binding and is refilled from it only when the text differs
// from what it shows, and never with its own echo while the user edits, so typing never resets the
// chips, the selection or the caret. Editing lasts while the field has focus; a pop-up taking focus
// (the Add menu) does not end it. Main thread.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QStringList>
#include <QTextEdit>

#include <optional>

class TokenInserter;

class TokenTextField : public QTextEdit {
    Q_OBJECT

public:
    static constexpr double fontSize = 11; // the UI font at 100 %; its entry scales it with the text size

    // Registers itself in `inserter` when one is given.
    TokenTextField(RailBinding<QString> text, TokenInserter* inserter, QWidget* parent = nullptr);

    // Text runs and placeholders in order: every "{word}" is a piece of its own, the runs between
    // them trimmed of spaces and tabs when `trimming`, empty runs dropped.
    static QStringList pieces(const QString& text, bool trimming);
    // The pieces as one text, a space between two pieces unless one side already has whitespace.
    static QString joinedText(const QStringList& pieces);
    // The token a piece is exactly the placeholder of.
    static std::optional<Watermark::Token> tokenOf(const QString& piece);
    // Spaces and tabs removed at both ends (line breaks kept).
    static QString trimmedBlanks(const QString& text);

    // What the field holds, as pieces, and the part of it between two positions.
    QStringList currentPieces() const;
    QStringList piecesBetween(int from, int to) const;
    // What the field shows, with each chip as its title (spoken).
    QString shownText() const;

    bool isEditing() const { return m_editing; }
    const std::optional<QString>& lastPushed() const { return m_lastPushed; }

    // Follows the binding after a change from outside (see the header comment).
    void refresh();
    // Writes the joined pieces to the binding when they differ from it.
    void push();
    // Replaces the selection with the pieces, placeholders as chips.
    void insertPieces(const QStringList& pieces);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void fill(const QStringList& pieces);
    void keepTypingPlain();

    RailBinding<QString> m_text;
    bool m_editing = false;
    bool m_filling = false;
    std::optional<QString> m_lastPushed;
};
