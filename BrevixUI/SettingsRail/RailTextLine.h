// One line of an owner's words, drawn as plain text (never read as markup, so a file or preset
// name shows as typed), in the interface font at a size that follows the text scale, shortened
// with "…" when the line is narrower than the words (at their end unless the owner says where).
// Its ink is "text1", the quiet ink of the surface it sits on, or the accent's ink. The height is
// the font's, so a taller text scale makes a taller line; the owner's fixed heights stay fixed.
#pragma once

#include "BrevixUI/SettingsRail/ScaledTextWidget.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Tokens/TokenTypes.h"

class RailTextLine : public ScaledTextWidget {
    Q_OBJECT

public:
    enum class Ink { text1, quiet };

    struct Style
    {
        double size = 13; // points at 100 %
        Tokens::FontWeight weight = Tokens::FontWeight::regular;
        bool monospacedDigits = false;
        double tracking = 0;
        Qt::TextElideMode elide = Qt::ElideRight;
    };

    RailTextLine(const QString& text, Style style, Ink ink, DefaultsStore& store, QWidget* parent = nullptr);

    // The font in use, at the current text scale.
    UIFont font() const;
    QColor inkColor() const;
    // What is drawn at the current width.
    QString shown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    Ink m_ink;
};
