// One line of the turn panel's text, painted: the app font at a size (scaled by the text-scale
// preference), regular weight, optionally with digits of equal width, in a theme colour token,
// at the leading or trailing edge of its box (at the trailing edge its last glyph's ink ends
// there). A fixed width elides nothing: the readout's texts ("− 45.0" at most) fit its 44 pt,
// which grows with the text (TurnPlan::readoutWidthAt). Main thread.
#pragma once

#include <QWidget>

class DefaultsStore;

class PanelText : public QWidget {
    Q_OBJECT

public:
    PanelText(QString text, double size, QString colourToken, bool tabular, Qt::Alignment alignment,
              DefaultsStore& store, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    double m_size;
    QString m_token;
    bool m_tabular;
    Qt::Alignment m_alignment;
    DefaultsStore& m_store;
};
