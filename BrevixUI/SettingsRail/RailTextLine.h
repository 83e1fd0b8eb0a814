// One line of an owner's words, drawn as plain text (never read as markup, so a file or preset
// name shows as typed), in the interface font at a size that follows the text scale, shortened
// with "…" when the line is narrower than the words. Its ink is "text1", the quiet ink of the
// surface it sits on, or the accent's ink. The height is the font's, so a taller text scale makes
// a taller line; the owner's fixed heights stay fixed.
#pragma once

#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Tokens/TokenTypes.h"

#include <QWidget>

class DefaultsStore;

class RailTextLine : public QWidget {
    Q_OBJECT

public:
    enum class Ink { text1, quiet };

    struct Style
    {
        double size = 13; // points at 100 %
        Tokens::FontWeight weight = Tokens::FontWeight::regular;
        bool monospacedDigits = false;
        double tracking = 0;
    };

    RailTextLine(const QString& text, Style style, Ink ink, DefaultsStore& store, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // The font in use, at the current text scale.
    UIFont font() const;
    QColor inkColor() const;
    // Where a line of `font` in a box `height` high puts its baseline.
    static double baseline(const UIFont& font, double height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Style m_style;
    Ink m_ink;
    DefaultsStore& m_store;
};
