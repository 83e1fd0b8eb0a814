// One circular glyph button of the crop bar (and of its turn panel): the glyph at 13 pt (16 pt
// for the menus and the turn control), medium, in a 32 x 32 frame on a circle whose colours
// follow the bar's table: tinted, docked or floating, hot (hovered, or named by the forced tip)
// or lit. The hover colours ease in over 0.12 s, at once with reduced motion. Glyphs missing
// from the symbol table are drawn with a stand-in, keeping the name as the key.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"

#include <QColor>

#include <optional>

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
    void setDocked(bool docked);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    void setGlyphSize(double size);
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
    bool m_docked = true;
    bool m_on = false;
    double m_glyphSize = 13;
    double m_hot = 0;
};

namespace CropBarColours {
// The confirm green of the apply button and its darker hot shade.
QColor confirm();
QColor confirmHot();
// The symbol to draw for a name: itself when the table has it, else a stand-in.
QString drawnSymbol(const QString& symbol);
}
