// The look of the editor's top-bar buttons: the label at the 13 px text size (following the text
// scale) in the style's weight and ink, `padding` each side, 32 high, on a rounded rectangle of
// radius 8 in the style's fill; pressed, the fill (not the label) is drawn at 0.85; disabled, the
// whole button at 0.62. The whole rectangle takes clicks; the pointing hand while enabled, the
// arrow while disabled. The buttons say what they do in words, so they carry no hover words.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "DesignKit/Tokens/TokenTypes.h"

#include <QColor>

#include <functional>

struct ThemedColor;

struct EditorBarButtonStyle
{
    static constexpr double height = 32;
    static constexpr double radius = 8;
    static constexpr double textSize = 13;
    static constexpr double pressedFill = 0.85;
    static constexpr double disabledOpacity = 0.62;
    static constexpr const char* exemption = "the button says what it does, in words";

    // The colours come from the theme in use when the button is drawn.
    std::function<QColor(const ThemedColor&)> fill;
    std::function<QColor(const ThemedColor&)> ink;
    Tokens::FontWeight weight = Tokens::FontWeight::medium;
    double padding = 12;

    // Cancel's look: "controlRest" and "text1", medium, 12 each side.
    static EditorBarButtonStyle quiet();
    // Done's look: the accent's brand fill with its on-brand ink, semibold, 16 each side.
    static EditorBarButtonStyle brand();
};

class EditorBarButton : public RailButtonBase {
    Q_OBJECT

public:
    EditorBarButton(const QString& title, EditorBarButtonStyle style, std::function<void()> action,
                    DefaultsStore& store, QWidget* parent = nullptr);

    const EditorBarButtonStyle& style() const { return m_style; }
    QColor fillColor() const;
    QColor inkColor() const;
    // The fill's opacity: 0.85 while held down, else 1.
    double fillOpacity() const { return isDown() ? EditorBarButtonStyle::pressedFill : 1; }
    // The whole button's opacity: 1 enabled, 0.62 disabled.
    double opacity() const { return isEnabled() ? 1 : EditorBarButtonStyle::disabledOpacity; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followEnabled();

    EditorBarButtonStyle m_style;
};
