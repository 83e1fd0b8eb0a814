// One circular glyph button of the crop bar (and of its turn panel): the glyph at 13 pt (16 pt
// for the menus and the turn control), medium, in a 32 x 32 frame on a circle whose colours
// follow the bar's table: tinted, docked or floating, hot (hovered, or named by the forced tip)
// or lit; docked or floating as the enclosing bar sets `barDocked`. The glyph is drawn in the app
// font's scale, so it grows with the text size, and the frame with it, keeping the room around
// the glyph. The hover colours ease in over 0.12 s, at once with reduced motion. Glyphs missing
// from the symbol table are drawn with a stand-in, keeping the name as the key. One Tab stop with
// the design's focus ring along the circle's edge, with the keylines that keep it apart from the
// circle and the bar; Space and Return press it.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "DesignKit/Controls/FocusRing.h"

#include <QColor>

#include <optional>

// What a button of the bar is: a plain glyph button (hot and lit colours), a menu's glyph (its
// colour only, no circle), or the turn control (lit while its panel is open).
enum class CropBarLook { button, menu, turn };

struct CropBarInk
{
    QColor glyph;
    QColor circle;
};

struct ThemedColor;

namespace CropBarColours {
// The glyph and circle colours for a look; `hot` is the hover share (0 to 1, eased). Tinted
// buttons ignore docked and on.
CropBarInk ink(CropBarLook look, const std::optional<QColor>& tint, bool docked, bool on, double hot,
               const ThemedColor& colours);
// What a button's focus ring meets: its circle (the confirm green of Apply; a translucent circle
// over the floating bar's capsule) and, floating, the capsule over whatever the picture shows.
FocusRing::Ground ringGround(const QColor& circle, bool docked, const ThemedColor& colours);
}

class CropBarButton : public RailButtonBase {
    Q_OBJECT
    Q_PROPERTY(double hotAmount READ hotAmount WRITE setHotAmount)

public:
    CropBarButton(const QString& symbol, const QString& help, std::function<void()> action, DefaultsStore& store,
                  QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    void setHelp(const QString& help);
    QString help() const { return m_help; }
    void setTint(std::optional<QColor> tint);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    // The glyph's size at 100 %; drawn at the text scale.
    void setGlyphSize(double size);
    double glyphSize() const { return m_glyphSize; }
    // The glyph (at 100 %) whose growth the frame follows: the button's own unless a row of
    // buttons with glyphs of two sizes keeps one frame for all of them.
    void setFrameGlyph(double size);
    // The glyph's side and the frame's side at the text size in use.
    double drawnGlyphSide() const;
    double side() const;
    void setLook(CropBarLook look);
    // Hovered, or named by the forced tip.
    bool isHot() const;

    double hotAmount() const { return m_hot; }
    void setHotAmount(double amount);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void hoverDidChange() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_help;
    std::optional<QColor> m_tint;
    bool m_on = false;
    double m_glyphSize = 13;
    std::optional<double> m_frameGlyph;
    CropBarLook m_look = CropBarLook::button;
    double m_hot = 0;
};

namespace CropBarColours {
// The confirm green of the apply button and its darker hot shade.
QColor confirm();
QColor confirmHot();
// The symbol to draw for a name: itself when the table has it, else a stand-in.
QString drawnSymbol(const QString& symbol);
}
