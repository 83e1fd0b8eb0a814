// The marker of a picture that keeps settings of its own, after its name in a list row: a row of
// sliders and the word "Own" at 11 pt semibold (growing with the text size) in the accent's ink,
// inside a 1 pt outline of the same ink at 0.35, 6 pt before, 8 pt after and 2 pt above and below
// the label. It never shortens its word, has no hover label and no action, and is spoken as one
// element, "Own settings".
#pragma once

#include "DesignKit/Look/UIFont.h"

#include <QWidget>

class DefaultsStore;

class OwnSettingsTag : public QWidget {
    Q_OBJECT

public:
    static constexpr double leading = 6;
    static constexpr double trailing = 8;
    static constexpr double vertical = 2;
    static constexpr double spacing = 4;
    static constexpr double radius = 4;
    static constexpr double outlineOpacity = 0.35;

    static QString word() { return QStringLiteral("Own"); }
    static QString spokenLabel() { return QStringLiteral("Own settings"); }

    explicit OwnSettingsTag(DefaultsStore& store, QWidget* parent = nullptr);

    UIFont font() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF idealSize() const;

    DefaultsStore& m_store;
};
