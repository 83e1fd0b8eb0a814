// DKEmptyState: what an area shows while it has nothing (see EmptyStatePlan): a title, a message
// and optionally a primary button with the way out. Its height follows its width as the texts
// wrap. The button is the only Tab stop. Accessible as a group named by the title and described
// by the message, with the button inside.
#pragma once

#include "DesignKit/Controls/EmptyStatePlan.h"

#include <QWidget>

#include <functional>

class DKButton;

class DKEmptyState : public QWidget {
    Q_OBJECT

public:
    // No `actionLabel`: no button. An empty one still makes a button.
    DKEmptyState(const QString& title, const QString& message, std::optional<QString> actionLabel,
                 std::function<void()> action, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    DKButton* button() const { return m_button; }

    EmptyStatePlan plan() const { return planFor(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    EmptyStatePlan planFor(double width) const;
    void placeButton();

    QString m_title;
    QString m_message;
    DKButton* m_button = nullptr;
};
