// SystemStateRow: one desktop setting as a row (see SystemStateRowPlan) with the button
// "Open system settings" (the quiet outlined button) that runs the row's action; without an
// action the button is dimmed and its hover words say why. With an action the button carries an
// exemption instead of a hover tip. It is the row's only Tab stop. The row
// is one accessible element labelled "title: on" or "title: off", described by the explanation,
// with the button inside. Texts follow the text scale live.
#pragma once

#include "BrevixUI/SystemState/SystemStateRowPlan.h"

#include <QWidget>

#include <functional>

class RailGhostButton;

class SystemStateRow : public QWidget {
    Q_OBJECT

public:
    static QString buttonTitle() { return QStringLiteral("Open system settings"); }
    static QString buttonExemption() { return QStringLiteral("the row is a sentence and the button names where it goes"); }
    // Why the button is dimmed when there is no action: its hover words and spoken description.
    static QString unavailableReason()
    {
        return QStringLiteral("No settings app of this desktop was found. Open your desktop’s settings yourself.");
    }

    SystemStateRow(const QString& title, const QString& explanation, bool isOn, std::function<void()> action,
                   DefaultsStore& store, QWidget* parent = nullptr);

    bool isOn() const { return m_isOn; }
    void setOn(bool on);
    RailGhostButton* button() const { return m_button; }

    SystemStateRowPlan plan() const { return planFor(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SystemStateRowPlan planFor(double width) const;
    void relayout();

    QString m_title;
    QString m_explanation;
    bool m_isOn;
    DefaultsStore& m_store;
    RailGhostButton* m_button;
};
