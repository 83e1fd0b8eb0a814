// A small square button of the editor showing one symbol: 32 × 26, radius 8, the symbol at the
// 13 px text size (following the text scale) in medium weight, "controlRest" and "text2" at rest,
// "rowLift" and "text1" under the pointer, switched at once. Its name is both its hover words and
// its accessible name, so it stays named when hover labels are off.
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"

#include <QColor>
#include <QString>

#include <functional>

class TurnButton : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr int width = 32;
    static constexpr int height = 26;
    static constexpr double radius = 8;

    TurnButton(const QString& symbol, const QString& name, std::function<void()> action, DefaultsStore& store,
               QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    const QString& name() const { return m_name; }
    // The symbol's side at the text scale in use.
    double glyphSize() const;
    QColor fillColor() const;
    QColor glyphColor() const;

    QSize sizeHint() const override { return {width, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_name;
};
