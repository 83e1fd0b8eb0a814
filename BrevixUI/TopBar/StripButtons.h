// The top strip's three small buttons: a symbol (Undo, Redo, the lock), a word ("Clear all") and
// a short text in a thin circle ("?"). Each is one Tab stop that a click never takes, pressed by
// Space and Return, with the design's focus ring. Hover is the button's own state and shows at
// once; an enabled button asks for the pointing hand, a disabled symbol for nothing (the strip's
// arrow shows). A click counts inside the hit shape only: the whole box, the word's padding
// included, but only the circle of the ring. Main thread.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "BrevixUI/TopBar/TopBarPlan.h"
#include "DesignKit/Look/UIFont.h"

#include <optional>

// How a button looks in a state: plain values, painted by the buttons and tested without them.
struct StripLook
{
    QString labelToken;
    double labelOpacity = 1;
    bool fill = false;                  // "controlRest" behind the label
    std::optional<QString> ringToken;   // the ring's outline

    bool operator==(const StripLook&) const = default;

    static StripLook of(TopBars::Kind kind, bool enabled, bool hovering, bool active);
};

class StripButton : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr double minimumSide = 24;
    static constexpr double fillRadius = 4;
    static constexpr double pressedOpacity = 0.7;

    TopBars::Kind kind() const { return m_kind; }
    StripLook look() const;
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // The circle of a ring, the box of the others, in the button's coordinates.
    QRectF hitShape() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    StripButton(TopBars::Kind kind, std::function<void()> action, DefaultsStore& store, QWidget* parent);

    bool hitButton(const QPoint& pos) const override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hoverDidChange() override;
    void paintEvent(QPaintEvent* event) override;

    UIFont labelFont() const;
    QSizeF labelSize() const;

    QString m_symbol; // a glyph's symbol

private:
    bool contains(QPointF pos) const;
    void updatePointer();

    TopBars::Kind m_kind;
    bool m_active = false;
    // The label's size as last measured, with what it was measured for.
    struct Measured
    {
        QString text;
        QFont font;
        int magnification = 1;
        QSizeF size;
    };
    mutable std::optional<Measured> m_measured;
};

class StripGlyphButton : public StripButton {
    Q_OBJECT

public:
    StripGlyphButton(const QString& symbol, bool enabled, std::function<void()> action, DefaultsStore& store,
                     QWidget* parent = nullptr);
    const QString& symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
};

class StripWordButton : public StripButton {
    Q_OBJECT

public:
    StripWordButton(const QString& text, std::function<void()> action, DefaultsStore& store, QWidget* parent = nullptr);
};

class StripRingButton : public StripButton {
    Q_OBJECT

public:
    StripRingButton(const QString& text, bool active, std::function<void()> action, DefaultsStore& store,
                    QWidget* parent = nullptr);
};
