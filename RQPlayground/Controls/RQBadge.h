// A small capsule label in upper case: a wash of its kind's colour with the kind's ink, or,
// solid, the kind's light-scheme ink with white text in either scheme.
#pragma once

#include "DesignKit/Theme/ColorScheme.h"
#include "RQPlayground/Tokens/RQColors.h"

#include <QWidget>

class RQBadge : public QWidget {
    Q_OBJECT

public:
    enum class Kind { accent, positive, warning, critical };

    struct Look
    {
        QColor fill;
        QColor text;
    };

    RQBadge(const QString& text, Kind kind, bool solid = false, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QString shownText() const { return m_text.toUpper(); }
    Kind kind() const { return m_kind; }
    bool solid() const { return m_solid; }

    static RQColorName inkRole(Kind kind);
    static RQColorName washRole(Kind kind);
    static Look look(Kind kind, bool solid, ColorScheme scheme);

    QFont textFont() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_text;
    Kind m_kind;
    bool m_solid;
};
