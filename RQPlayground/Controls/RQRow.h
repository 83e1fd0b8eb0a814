// A tappable list row: a symbol tile, a title, a flexible gap, an optional solid accent badge
// and a trailing widget, on a capsule that lightens while the pointer is over it.
#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

#include <functional>
#include <optional>

class RQBadge;

class RQRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double rowHeight = 64;
    static constexpr double tile = 36;

    // `trailing` is called once, now; the row owns what it makes (nullptr: no trailing view).
    RQRow(const QString& icon, const QString& title, std::optional<QString> badge,
          const std::function<QWidget*()>& trailing, std::function<void()> action, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    bool hovering() const { return m_hovering; }
    RQBadge* badge() const { return m_badge; }
    QWidget* trailing() const { return m_trailing; }

    QRectF tileRect() const;
    QRectF titleRect() const;
    // The colour of the capsule now (between bgSurface and bgRaised while the hover eases in).
    QColor background() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setHovering(bool on);
    QFont titleFont() const;
    double titleWidth() const;
    void place();

    QString m_icon;
    QString m_title;
    RQBadge* m_badge = nullptr;
    QWidget* m_trailing = nullptr;
    bool m_hovering = false;
    double m_hover = 0;
    QVariantAnimation m_hoverMotion;
};
