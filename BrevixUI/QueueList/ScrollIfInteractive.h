// Content in a scroll area with its indicators (down the content, the thin overlay bar that takes
// no width), or, in a still render (not interactive), the
// content drawn whole and top-aligned (leading-aligned along a horizontal axis), exactly where
// the scroll area would have started it.
#pragma once

#include <QScrollArea>
#include <QWidget>

#include <optional>

class OverlayScrollBar;

class ScrollIfInteractive : public QWidget {
    Q_OBJECT

public:
    // Takes ownership of `content`. None or true for `explicitInteractive` scrolls.
    ScrollIfInteractive(std::optional<bool> explicitInteractive, Qt::Orientation axis, QWidget* content,
                        QWidget* parent = nullptr);

    bool scrolls() const { return m_area != nullptr; }
    QScrollArea* scrollArea() const { return m_area; }
    OverlayScrollBar* overlayBar() const { return m_bar; } // none along a sideways axis
    QWidget* content() const { return m_content; }
    // Scrolls by the least amount that shows `rect` (in the content's coordinates); no-op when
    // not scrolling.
    void ensureVisible(const QRect& rect);

private:
    QScrollArea* m_area = nullptr;
    OverlayScrollBar* m_bar = nullptr;
    QWidget* m_content;
};
