// The search field's two small buttons. Both are one Tab stop that a click does not focus, ask
// for the pointing hand, carry a hover-tip exemption, and press on Space, Return or Enter while
// focused. The clear button is a 16 pt "text3" circle with "×" in "panel", its circle the hit
// shape, faded in and out by the field; the funnel is the filter symbol in a 16 pt square (both squares growing with the text),
// spoken with the chosen filter's label as its value. Main thread.
#pragma once

#include <QAbstractButton>

class DefaultsStore;

class SearchFieldButton : public QAbstractButton {
    Q_OBJECT

public:
    // Said after the name by assistive technology; empty for none.
    QString accessibleValue() const { return m_value; }
    void setAccessibleValue(const QString& value);
    // Whether the last press came from the keyboard (Space, Return, Enter) rather than the mouse.
    bool pressedByKeyboard() const { return m_byKeyboard; }

protected:
    SearchFieldButton(const QString& name, DefaultsStore& store, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintFocus(QPainter& painter, const QRectF& box, double radius) const;
    DefaultsStore& store() const { return m_store; }

private:
    DefaultsStore& m_store;
    QString m_value;
    bool m_byKeyboard = false;
};

class SearchClearButton : public SearchFieldButton {
    Q_OBJECT
    Q_PROPERTY(double presence READ presence WRITE setPresence)

public:
    SearchClearButton(DefaultsStore& store, QWidget* parent = nullptr);

    // 0 gone ... 1 fully shown: how much of it is painted while it comes and goes.
    double presence() const { return m_presence; }
    void setPresence(double presence);

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_presence = 0;
};

class SearchFunnelButton : public SearchFieldButton {
    Q_OBJECT

public:
    SearchFunnelButton(DefaultsStore& store, QWidget* parent = nullptr);

    void setInk(const QColor& ink);
    const QColor& ink() const { return m_ink; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_ink;
};
