/*
 * A one-line rich text field that edits a plain string in which tokens are written as placeholders
 * in braces. pieces() splits the string into text and placeholders, fill() and insertPieces() turn
 * these into characters and chips, and piecesBetween() with joinedText() goes the other way. Each
 * edit is pushed to the binding, and refresh() brings outside changes in. m_filling keeps a fill
 * from being pushed back, while m_editing and m_lastPushed keep a late binding from overwriting
 * what is being typed.
 */
#include "BrevixUI/WatermarkEditor/Text/TokenTextField.h"

#include "BrevixUI/RailControls/OneLineText.h"
#include "BrevixUI/WatermarkEditor/Text/TokenChipObject.h"
#include "BrevixUI/WatermarkEditor/Text/TokenInserter.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/MainThread.h"
#include "Platform/Text/BlankTrim.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

const QRegularExpression& placeholderPattern()
{
    // Matches a word in braces whether or not it names a token; tokenOf() tells the two apart
    // later.
    static const QRegularExpression pattern(QStringLiteral("\\{\\w+\\}"));
    return pattern;
}

// Line breaks and tabs in a stored or pasted text become spaces: the field is one line. An object
// character from outside is no chip and would show as nothing.
QString oneLine(const QString& text)
{
    return OneLineText::withoutControls(text, OneLineText::Breaks::space).remove(QChar::ObjectReplacementCharacter);
}

// Spoken as an editable text whose value says each chip's title, not an object character.
class Accessible : public QAccessibleWidget {
public:
    explicit Accessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}

    QString text(QAccessible::Text kind) const override
    {
        // Only the value is replaced; the name and other texts stay those of the base class. The
        // cast relies on this interface being made for token fields alone.
        if (kind == QAccessible::Value)
            return static_cast<const TokenTextField*>(widget())->shownText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.focusable = true;
        return state;
    }
};

QAccessibleInterface* makeAccessible(QObject* object)
{
    return new Accessible(static_cast<QWidget*>(object));
}

}

TokenTextField::TokenTextField(RailBinding<QString> text, TokenInserter* inserter, QWidget* parent)
    : QTextEdit(parent), m_text(std::move(text))
{
    DesignKit::requireMainThread("TokenTextField");
    ControlAccessibility::add("TokenTextField", makeAccessible);
    // Owned by the field as its child. It has to be registered before the first fill puts chips
    // into the document.
    new TokenChipObject(this);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setPlaceholderText(QStringLiteral("© Your name"));
    setAccessibleName(QStringLiteral("Watermark text"));
    // A starting size only; the owner may set a scaled font later.
    setFont(UIFont(fontSize).widgetFont());
    document()->setDocumentMargin(0);
    // The frame around the field is its owner's; the field draws only text and chips.
    viewport()->setAutoFillBackground(false);
    ControlEnvironment::follow(this, [this](const EnvironmentValues& env) {
        const ThemedColor colors = env.colors();
        QPalette palette = this->palette();
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
            palette.setColor(role, colors(QStringLiteral("text1")));
        palette.setColor(QPalette::PlaceholderText, colors(QStringLiteral("text3")));
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
            palette.setColor(role, Qt::transparent);
        setPalette(palette);
    });
    fill(pieces(m_text.get ? m_text.get() : QString(), true));
    // Covers typing, pasting, undo and chip insertion alike, as all of them change the document.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_filling)
            push();
    });
    connect(this, &QTextEdit::currentCharFormatChanged, this, &TokenTextField::keepTypingPlain);
    if (inserter)
        inserter->setField(this);
}

// Splits text at its placeholders, keeping the order and dropping empty runs. For "a {x} b"
// trimming gives "a", "{x}", "b", and without it "a ", "{x}", " b". Stored text is trimmed because
// joining puts the spaces back; inserted text keeps its blanks as given.
QStringList TokenTextField::pieces(const QString& text, bool trimming)
{
    QStringList result;
    auto addRun = [&](const QString& run) {
        const QString kept = trimming ? trimmedBlanks(run) : run;
        if (!kept.isEmpty())
            result.append(kept);
    };
    qsizetype position = 0;
    for (auto it = placeholderPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The text between the previous placeholder and this one; it is empty when two stand side
        // by side, and addRun() then skips it.
        addRun(text.mid(position, match.capturedStart() - position));
        result.append(match.captured());
        position = match.capturedEnd();
    }
    // What follows the last placeholder, or the whole text when there is none.
    addRun(text.mid(position));
    return result;
}

// Joins pieces with a space wherever neither side has whitespace at the seam: "a", "{x}", "b"
// become "a {x} b", while "a " and "{x}" gain nothing. Text typed right against a chip is
// therefore stored with a space that the field doesn't show.
QString TokenTextField::joinedText(const QStringList& pieces)
{
    QString joined;
    for (const QString& piece : pieces) {
        if (piece.isEmpty())
            continue;
        if (!joined.isEmpty() && !joined.back().isSpace() && !piece.front().isSpace())
            joined += QLatin1Char(' ');
        joined += piece;
    }
    return joined;
}

std::optional<Watermark::Token> TokenTextField::tokenOf(const QString& piece)
{
    // Walks the enum by number, so the tokens must stay contiguous from year to counter. A word in
    // braces that matches none of them remains ordinary text.
    for (int i = int(Watermark::Token::year); i <= int(Watermark::Token::counter); ++i)
        if (piece == placeholder(Watermark::Token(i)))
            return Watermark::Token(i);
    return std::nullopt;
}

QString TokenTextField::trimmedBlanks(const QString& text)
{
    return BlankTrim::trimmed(text, isBlank);
}

QStringList TokenTextField::currentPieces() const
{
    // The character count includes the document's closing paragraph separator; piecesBetween()
    // clips to real fragments, so the surplus does no harm.
    return piecesBetween(0, document()->characterCount());
}

// Reads the document range from `from` up to but not including `to`. Plain characters gather in a
// run, and each chip ends the run and adds its placeholder.
QStringList TokenTextField::piecesBetween(int from, int to) const
{
    QStringList result;
    QString run;
    auto endRun = [&] {
        if (!run.isEmpty())
            result.append(run);
        run.clear();
    };
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clips the fragment to the range, so a selection that starts or ends inside a
            // fragment gives only its selected part.
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start >= end)
                continue;
            const std::optional<Watermark::Token> token = TokenChipObject::tokenIn(fragment.charFormat());
            // Goes character by character because neighbouring chips with equal formats can share
            // one fragment, and each must give its own placeholder. An object character without a
            // token is dropped.
            for (const QChar c : fragment.text().mid(start - fragment.position(), end - start)) {
                if (c != QChar::ObjectReplacementCharacter) {
                    run += c;
                } else if (token) {
                    endRun();
                    result.append(placeholder(*token));
                }
            }
        }
    }
    endRun();
    return result;
}

QString TokenTextField::shownText() const
{
    QString shown;
    for (const QString& piece : currentPieces()) {
        const std::optional<Watermark::Token> token = tokenOf(piece);
        // Titles are put in without added spaces, so this follows what is on screen rather than
        // the joined text.
        shown += token ? title(*token) : piece;
    }
    return shown;
}

void TokenTextField::refresh()
{
    const QString bound = m_text.get ? m_text.get() : QString();
    // Compared in joined form, so a field that already stands for the bound text keeps its caret
    // and undo history.
    if (joinedText(currentPieces()) == bound)
        return;
    // While the user edits, the binding lags behind or echoes the field; neither is undone.
    if (m_editing && m_lastPushed == bound)
        return;
    // Reached while editing only if the text was changed from elsewhere; the old caret position
    // means nothing in the new text, so it goes to the end.
    fill(pieces(bound, true));
    if (m_editing)
        moveCursor(QTextCursor::End);
}

void TokenTextField::push()
{
    const QString joined = joinedText(currentPieces());
    // Recorded before the setter runs, since setting the value may lead straight back into
    // refresh().
    m_lastPushed = joined;
    // Equal text is not set again, so repeated pushes are harmless. Without a getter there is
    // nothing to compare with, and the text is always set.
    if (m_text.set && (!m_text.get || m_text.get() != joined))
        m_text.set(joined);
}

void TokenTextField::insertPieces(const QStringList& pieces)
{
    QTextCursor cursor = textCursor();
    // One edit block makes replacing the selection and inserting all the pieces a single undo
    // step, and a single change to push.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    for (const QString& piece : pieces) {
        if (const std::optional<Watermark::Token> token = tokenOf(piece))
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), TokenChipObject::format(*token));
        else
            cursor.insertText(oneLine(piece), QTextCharFormat());
    }
    cursor.endEditBlock();
    // textCursor() gave a copy, so the field's caret only moves behind the inserted text once it
    // is set here.
    setTextCursor(cursor);
}

// Shows the pieces the way they join: a space between two pieces where the joined text has one,
// so that reading the field back gives the very text it was filled from.
void TokenTextField::fill(const QStringList& pieces)
{
    // Each removal and insertion below reports a change; without this flag half-filled text would
    // be pushed to the binding.
    m_filling = true;
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    QString shown;
    for (const QString& piece : pieces) {
        if (piece.isEmpty())
            continue;
        // The same test as in joinedText(), kept alike so that the two agree on where a space
        // stands.
        if (!shown.isEmpty() && !shown.back().isSpace() && !piece.front().isSpace()) {
            cursor.insertText(QStringLiteral(" "), QTextCharFormat());
            shown += QLatin1Char(' ');
        }
        if (const std::optional<Watermark::Token> token = tokenOf(piece))
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), TokenChipObject::format(*token));
        else
            cursor.insertText(oneLine(piece), QTextCharFormat());
        shown += piece;
    }
    // Undo must not lead back past a fill to the text that was shown before it.
    document()->clearUndoRedoStacks();
    m_filling = false;
}

// A caret just after a chip would type with the chip's format; typed text is always plain.
void TokenTextField::keepTypingPlain()
{
    if (currentCharFormat().objectType() != QTextFormat::NoObject)
        setCurrentCharFormat(QTextCharFormat());
}

void TokenTextField::keyPressEvent(QKeyEvent* event)
{
    // One line: Return is not text here, and passes on (Ctrl+Return reaches the editor's Done).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TokenTextField::focusInEvent(QFocusEvent* event)
{
    // From here on refresh() spares text that is ahead of the binding, and TokenInserter accepts
    // chips.
    m_editing = true;
    QTextEdit::focusInEvent(event);
}

void TokenTextField::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    // The Add menu takes focus as a pop-up: the caret it inserts at is still the field's.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    m_editing = false;
    // Makes sure the binding holds the final text; it changes nothing if the last edit was already
    // pushed.
    push();
}

QMimeData* TokenTextField::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    // Chips are copied as their placeholders, so pasting into a token field makes them chips
    // again, and other programs get readable text.
    data->setText(joinedText(piecesBetween(cursor.selectionStart(), cursor.selectionEnd())));
    return data;
}

bool TokenTextField::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void TokenTextField::insertFromMimeData(const QMimeData* source)
{
    if (!canInsertFromMimeData(source))
        return;
    // Breaks are turned into spaces before splitting, and blanks are kept, so pasted text keeps
    // its spacing around placeholders.
    insertPieces(pieces(oneLine(source->text()), false));
}
