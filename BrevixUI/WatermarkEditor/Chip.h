// The editor's small capsule buttons. ChipButtonStyle is the capsule look: medium type (15 px
// large, else the 13 px text size, both following the text scale), 8 px each side of the label, a
// 22 px height at 100 % that grows with the type (so the label never reaches past its capsule), "controlRest" and "text2" at rest, "rowLift" and "text1" under the pointer,
// switched at once; pressing shows nothing. Chip is a button in that style whose title is the very
// character or word it inserts, so it never carries hover words: its title is all it says.
// A menu shown as a button takes the same look: a Chip whose action opens the menu under it, with
// its own tip attached over the chip's (Tip::attach replaces it).
#pragma once

#include "BrevixUI/SettingsRail/RailButtonBase.h"
#include "DesignKit/Look/UIFont.h"

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class DefaultsStore;
class QPainter;
struct ThemedColor;

class ChipButtonStyle {
public:
    static constexpr double height = 22;
    static constexpr double padding = 8;
    static constexpr double largeSize = 15;
    static constexpr double regularSize = 13;

    explicit ChipButtonStyle(bool large) : m_large(large) {}
    bool isLarge() const { return m_large; }

    // The label's type at the text scale in use.
    UIFont font(const DefaultsStore& store) const;
    // The label's width plus the padding, by the height.
    QSize sizeFor(const QString& title, const DefaultsStore& store) const;
    // The capsule's height at the text scale in use.
    static int heightAt(const DefaultsStore& store);
    static QString fillToken(bool hovering) { return hovering ? QStringLiteral("rowLift") : QStringLiteral("controlRest"); }
    static QString labelToken(bool hovering) { return hovering ? QStringLiteral("text1") : QStringLiteral("text2"); }
    // The capsule filling `box`, the label centred in it; a focus ring around it when focused.
    void paint(QPainter& painter, const QRectF& box, const QString& title, bool hovering, bool focused,
               const ThemedColor& colors, const DefaultsStore& store) const;
    // Whether `point` falls inside the capsule that fills `box`.
    static bool capsuleContains(const QRectF& box, const QPointF& point);

private:
    bool m_large;
};

class Chip : public RailButtonBase {
    Q_OBJECT

public:
    static constexpr const char* exemption = "the chip is the character or word it inserts";

    Chip(const QString& title, bool large, std::function<void()> action, DefaultsStore& store,
         QWidget* parent = nullptr);

    QString title() const { return text(); }
    bool isLarge() const { return m_style.isLarge(); }
    const ChipButtonStyle& style() const { return m_style; }
    QColor fillColor() const;
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    ChipButtonStyle m_style;
};
