// A metadata token inside the watermark text field: one object character whose format carries the
// token, drawn as a capsule with the token's title. Qt keeps the character in the document like any
// other, so selection, undo, clipboard and input methods treat a chip as one character.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"

#include <QObject>
#include <QTextObjectInterface>

#include <optional>

class QTextEdit;

class TokenChipObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int objectType = QTextFormat::UserObject + 105;
    static constexpr double padding = 5; // left and right of the title

    // Registers itself as the handler of chips in `field`'s document.
    explicit TokenChipObject(QTextEdit* field);

    // The format of a chip for `token`, and the token a format carries (none for plain text).
    static QTextCharFormat format(Watermark::Token token);
    static std::optional<Watermark::Token> tokenIn(const QTextFormat& format);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    QTextEdit* m_field;
};
