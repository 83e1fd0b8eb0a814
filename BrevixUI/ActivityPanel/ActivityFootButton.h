#pragma once
// The activity panel's foot buttons (Open, Pause or Resume, Settings).

#include <QAbstractButton>
#include <QString>

class DefaultsStore;

// A foot button: its symbol over its word on a rounded plate that lifts while the pointer is over
// it, with the pointing hand.
class FootButton : public QAbstractButton
{
public:
    FootButton(const QString& title, const QString& symbol, DefaultsStore& store, QWidget* parent = nullptr);
    void setSymbol(const QString& symbol);
    const QString& symbol() const { return m_symbol; }
    bool hovering() const { return m_hovering; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double scale() const;
    DefaultsStore& m_store;
    QString m_symbol;
    bool m_hovering = false;
};
