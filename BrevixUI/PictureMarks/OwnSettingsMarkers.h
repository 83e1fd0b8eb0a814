// The markers of a picture that keeps settings of its own. The tag and the chip share one label,
// a row of sliders and the word "Own" at 11 pt semibold (growing with the text size), 6 pt before,
// 8 pt after and 2 pt above and below it:
// - OwnSettingsTag, after the name in a list row: the label in the accent's ink inside a 1 pt
//   outline of the same ink at 0.35; it never shortens its word.
// - OwnSettingsChip, on a contact-sheet tile: the label in white on "onMedia", outlined in white
//   at about 0.2.
// - OwnSettingsDot, on a filmstrip tile: an 8 pt dot of the accent's dark ink in both
//   appearances with a 2 pt black rim at 0.72; it does not follow the text size.
// None has a hover label or an action; each is spoken as one element, "Own settings".
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QWidget>

struct ThemedColor;

class DefaultsStore;

class OwnSettingsLabelMarker : public QWidget {
    Q_OBJECT

public:
    static constexpr double leading = 6;
    static constexpr double trailing = 8;
    static constexpr double vertical = 2;
    static constexpr double spacing = 4;
    static constexpr double radius = 4;

    static QString word() { return QStringLiteral("Own"); }
    static QString spokenLabel() { return QStringLiteral("Own settings"); }

    UIFont font() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    enum class Style { tag, chip };
    OwnSettingsLabelMarker(Style style, DefaultsStore& store, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    static QSizeF idealSize(const UIFont& label);
    static void paintLabel(QPainter& painter, QPointF topLeft, Style style, const UIFont& label,
                           const ThemedColor& colours);

private:
    QSizeF idealSize() const;

    Style m_style;
    DefaultsStore& m_store;
};

class OwnSettingsTag : public OwnSettingsLabelMarker {
    Q_OBJECT

public:
    static constexpr double outlineOpacity = 0.35;
    explicit OwnSettingsTag(DefaultsStore& store, QWidget* parent = nullptr);
};

class OwnSettingsChip : public OwnSettingsLabelMarker {
    Q_OBJECT

public:
    static constexpr double outlineOpacity = 0.651 * 0.3;
    explicit OwnSettingsChip(DefaultsStore& store, QWidget* parent = nullptr);
    // The chip with its top-left corner at `topLeft` at a text size in use (percent), for views that paint
    // their tiles themselves; gives the rectangle it took.
    static QRectF paint(QPainter& painter, QPointF topLeft, double textScalePercent, const ThemedColor& colours);
    // The size paint() takes, for laying the chip out before it is drawn.
    static QSizeF size(double textScalePercent);
};

class OwnSettingsDot : public QWidget {
    Q_OBJECT

public:
    static constexpr double side = 8;
    static constexpr double rim = 2;
    static constexpr double rimOpacity = 0.72;

    explicit OwnSettingsDot(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {int(side), int(side)}; }
    // The dot with its top-left corner at `topLeft`, for views that paint their tiles themselves.
    static void paint(QPainter& painter, QPointF topLeft, const ThemedColor& colours);

protected:
    void paintEvent(QPaintEvent* event) override;
};
