// A borderless symbol button in a group heading: the symbol at 16 pt centred in a 20 × 20 square
// that takes clicks everywhere (both growing with the text size, the square keeping its 2 points
// around the symbol, so the circled "+" stays a circle), in the quiet ink of its surface, turning the accent's ink at once
// under the pointer. Its help is its hover words, held back while what it opens is showing, and
// its spoken name and hint. The pointer stays as it was; nothing animates.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"

class RailHeaderIcon : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr double side = 20;
    static constexpr double glyphSize = 16;

    RailHeaderIcon(const QString& symbol, const QString& help, bool isOpen, std::function<void()> action,
                   DefaultsStore& store, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    const QString& help() const { return m_help; }
    bool isOpen() const { return m_isOpen; }
    // The owner tells when what the icon opens shows or goes.
    void setOpen(bool open);
    QColor glyphColor() const;
    double glyphSide() const;
    // The square at the text size now: 20 at 100 %, 36 at 200 %.
    int squareSide() const;

    QSize sizeHint() const override { return {squareSide(), squareSide()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void textScaleDidChange() override;

private:
    void applyTip();

    QString m_symbol;
    QString m_help;
    bool m_isOpen;
};
