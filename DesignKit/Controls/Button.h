// DKButton: the design kit's push button (see ButtonPlan), a title and a click. One Tab stop that
// a click never takes; Space, Return and Enter press it. Accessible as Qt's push button: named
// by its title, with the press action.
//
// DKButtonStyle puts either look on any push button: it paints the button, tracks the pointer's
// hover and eases the changes; with reduced motion they apply at once.
#pragma once

#include "DesignKit/Controls/ButtonPlan.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class QVariantAnimation;

class DKButtonStyle : public QObject {
    Q_OBJECT

public:
    // Puts the look on `button` (a child of it), or changes the one it has.
    static DKButtonStyle* apply(QAbstractButton* button, DKButtonKind kind, DKButtonSize size);
    static DKButtonStyle* of(const QAbstractButton* button);

    DKButtonKind kind() const { return m_kind; }
    DKButtonSize size() const { return m_size; }
    // How much larger than its style the title is drawn (the application's text size): 1 at first.
    double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    // Where the looks are now (hover and pressed ease between 0 and 1).
    ButtonState state() const;
    bool hovering() const { return m_hovering; }
    ButtonPlan plan() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DKButtonStyle(QAbstractButton* button, DKButtonKind kind, DKButtonSize size);
    void setHovering(bool hovering);
    void pressedChanged();
    void ease(QVariantAnimation*& animation, double& value, double target, bool eases);
    void paint();
    void resize();

    QAbstractButton* m_button;
    DKButtonKind m_kind;
    DKButtonSize m_size;
    double m_textScale = 1;
    bool m_hovering = false;
    double m_hover = 0;
    double m_pressed = 0;
    QVariantAnimation* m_hoverAnimation = nullptr;
    QVariantAnimation* m_pressAnimation = nullptr;
};

class DKButton : public QAbstractButton {
    Q_OBJECT

public:
    using Kind = DKButtonKind;
    using Size = DKButtonSize;

    DKButton(const QString& title, Kind kind, Size size, std::function<void()> action = {}, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    Size size() const { return m_size; }
    DKButtonStyle& style() const { return *m_style; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Kind m_kind;
    Size m_size;
    DKButtonStyle* m_style;
};
