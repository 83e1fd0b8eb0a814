// The pieces of a watch-folder row: a one-line text that is cut (at its end or in its middle)
// rather than widened, a plain symbol button that can turn its glyph (both read their colours
// from the design environment and their sizes through the text scale), and the layout of a
// setting line. Main thread.
#pragma once

#include "BrevixUI/SettingsRail/ScaledTextWidget.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Tokens/TokenTypes.h"

#include <QAbstractButton>
#include <QLayout>
#include <QWidget>

struct LabelledControlPlan;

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
    // `glyph` is 13 px (the row's text size) in a square button of `side`.
    SymbolButton(QString symbol, QString colorToken, const QString& accessibleName, QWidget* parent = nullptr);

    // Clockwise, in degrees, about the glyph's centre.
    double turn() const { return m_turn; }
    void setTurn(double degrees);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_colorToken;
    double m_turn = 0;
};

// A label and its control as a setting line of the Settings window lays them out (PrefsPlan's
// planLabelledControl): side by side, the control flush right, while the label's whole words fit
// beside it `spacing` clear; else the label on a line of its own with the control under it, flush
// right. Which of the two is part of the line's height for a width, so a parent that asks the
// height for the width it gives never squeezes either. The label may still be cut where the line
// is narrower than its words alone.
class SettingLine : public QLayout {
public:
    static constexpr int belowGap = 6; // between the label and a control under it

    SettingLine(QWidget* label, QWidget* control, int spacing);
    ~SettingLine() override;

    // True while the control stands under the label.
    bool controlBelow() const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize labelSize() const;
    LabelledControlPlan plan(int width) const;

    QList<QLayoutItem*> m_items; // the label, then the control
    int m_spacing;
};
