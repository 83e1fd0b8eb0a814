// A capsule push button: an optional system symbol and a title, drawn by RQButtonStyle. A press
// shrinks and darkens it with a short ease-out; the pointer over a quiet button shows its wash.
#pragma once

#include "RQPlayground/Controls/RQButtonStyle.h"

#include <QAbstractButton>
#include <QVariantAnimation>

#include <functional>
#include <optional>

class RQButton : public QAbstractButton {
    Q_OBJECT

public:
    using Style = RQButtonKind;

    RQButton(const QString& title, std::optional<QString> systemImage, Style style, std::function<void()> action,
             QWidget* parent = nullptr);

    QString title() const { return m_title; }
    Style style() const { return m_style; }
    bool hovering() const { return m_hovering; }
    double pressProgress() const { return m_pressed; }
    RQButtonStyle buttonStyle() const;

    QFont titleFont() const;
    double symbolSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void animatePress(bool down);

    QString m_title;
    std::optional<QString> m_systemImage;
    Style m_style;
    bool m_hovering = false;
    double m_pressed = 0;
    QVariantAnimation m_press;
};
