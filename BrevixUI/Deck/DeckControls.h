// The deck's small controls. Each is a plain button that paints itself from the design tokens and
// knows whether the pointer is over it: the layout switch's segment, a text menu (the size menu
// and the zoom menu), the Select/Done word, the overlay eye with its cross-faded symbol, and the
// one-line receipt with its dismiss button. One Tab stop each; a click never takes focus.
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class DefaultsStore;
class QAbstractAnimation;
class QMenu;

namespace DeckPaint {
// A system symbol of `size` centred on `centre`, in one colour, on whole device pixels.
void symbol(QPainter& painter, const QString& name, QPointF centre, double size, Tokens::FontWeight weight,
            const QColor& colour);
}

// A button that paints through `paint` at a fixed size, knowing its hover.
class DeckButton : public QAbstractButton {
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter& painter, const DeckButton& button)>;

    DeckButton(QSizeF size, Paint paint, QWidget* parent);

    bool isHovering() const { return m_hovering; }
    void setIdealSize(QSizeF size);
    void setPaint(Paint paint);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QSizeF m_size;
    Paint m_paint;
    bool m_hovering = false;
};

// The overlay button: the eye in its state, cross-fading from the symbol it showed (at once under
// reduced motion). Its 24-point square grows with the eye, keeping the room around it.
class DeckOverlayButton : public DeckButton {
    Q_OBJECT
    Q_PROPERTY(double symbolFade READ symbolFade WRITE setSymbolFade)

public:
    static constexpr double side = 24;
    static constexpr double glyph = 13;
    static constexpr int fadeMs = 150;

    explicit DeckOverlayButton(QWidget* parent);

    // The eye's side at the text size; the square follows.
    void setGlyphSide(double glyphSide);
    double glyphSide() const { return m_glyph; }

    void setSymbol(const QString& name);
    const QString& symbolName() const { return m_symbol; }
    double symbolFade() const { return m_fade; }
    void setSymbolFade(double fade);

private:
    QString m_symbol;
    QString m_previous;
    double m_fade = 1;
    double m_glyph = glyph;
    QPointer<QAbstractAnimation> m_animation;
};

// The receipt: a green tick, the text on one line cut at its tail, and "Dismiss" when given; the
// tick and the dismiss cross grow with the text size.
class DeckReceiptView : public QWidget {
    Q_OBJECT

public:
    static constexpr double spacing = 6;
    static constexpr double iconSide = 13;
    static constexpr double dismissSide = 16;

    DeckReceiptView(DefaultsStore& store, QWidget* parent);

    void setText(const QString& text);
    void setDismiss(std::function<void()> onDismiss);
    const QString& text() const { return m_text; }
    DeckButton* dismissButton() const { return m_dismiss; }
    // The text as drawn in the width it has now.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    UIFont font() const;
    double textRoom() const;
    double iconSideNow() const;
    double dismissSideNow() const;

    DefaultsStore& m_store;
    QString m_text;
    std::function<void()> m_onDismiss;
    DeckButton* m_dismiss;
};
