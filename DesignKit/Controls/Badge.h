// DKBadge: a one-line capsule label (see BadgePlan), as wide as its text. Not a Tab stop: it
// labels and does nothing. Accessible as static text named by its text.
#pragma once

#include "DesignKit/Controls/BadgePlan.h"

#include <QWidget>

class DKBadge : public QWidget {
    Q_OBJECT

public:
    using Tone = DKBadgeTone;
    using Emphasis = DKBadgeEmphasis;

    DKBadge(const QString& text, Tone tone, Emphasis emphasis, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    Tone tone() const { return m_tone; }
    Emphasis emphasis() const { return m_emphasis; }

    BadgePlan plan() const;
    BadgeColors colors() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    Tone m_tone;
    Emphasis m_emphasis;
};
