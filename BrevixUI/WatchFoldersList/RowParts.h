// The painted pieces of a watch-folder row: a one-line text that is cut (at its end or in its
// middle) rather than widened, and a plain symbol button that can turn its glyph. Both read their
// colours from the design environment and their sizes through the text scale. Main thread.
#pragma once

#include "BrevixUI/SettingsRail/ScaledTextWidget.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Tokens/TokenTypes.h"

#include <QAbstractButton>
#include <QWidget>

class DefaultsStore;

class ElidedLine : public ScaledTextWidget {
    Q_OBJECT

public:
    ElidedLine(double size, Tokens::FontWeight weight, bool monospacedDigits, QString colorToken,
               Qt::TextElideMode elide, DefaultsStore& store, QWidget* parent = nullptr);

    // What fits now, "…" where text was cut.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UIFont font() const;

    double m_size;
    Tokens::FontWeight m_weight;
    bool m_monospacedDigits;
    QString m_colorToken;
    Qt::TextElideMode m_elide;
};

class SymbolButton : public QAbstractButton {
    Q_OBJECT

public:
    // The glyph is 15 px in a 24 px square at 100 %; both grow with the row's words.
    SymbolButton(QString symbol, QString colorToken, const QString& accessibleName, DefaultsStore& store,
                 QWidget* parent = nullptr);

    // The glyph's side and the button's at a text size in per cent: 15 in 24 at 100 %, 30 in 39 at
    // 200 % (the room around the glyph kept).
    static double glyphSideAt(double percent);
    static double buttonSideAt(double percent);

    // Clockwise, in degrees, about the glyph's centre.
    double turn() const { return m_turn; }
    void setTurn(double degrees);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double percent() const;

    QString m_symbol;
    QString m_colorToken;
    DefaultsStore& m_store;
    double m_turn = 0;
};
