// The banner of a save of the batch that went wrong: a dark red card 480 pt wide with a warning
// glyph, a one-line headline over a one-line explanation (both elided in the middle), one button
// per remedy and, when the host lets it be closed, a close button. It only shows and reports:
// each remedy hands its action to `onAction` once per press, the close button calls `onClose`.
//
// The widget is the card plus room for its shadow, which it paints itself (black 0.5, blur 6,
// 4 down, the same in both schemes): cardRect() is where the card lies. One accessible element
// ("headline. explanation", tag "trouble.banner"), announced once when it first appears.
// Main thread.
#pragma once

#include "BrevixCore/Troubles/Trouble.h"

#include <QImage>
#include <QList>
#include <QMargins>
#include <QWidget>

#include <functional>

class DefaultsStore;
class NoticeButton;
class QAbstractButton;

class TroubleBanner : public QWidget
{
    Q_OBJECT

public:
    using OnAction = std::function<void(Trouble::Action)>;

    static constexpr int cardWidth = 480;
    static constexpr int padding = 12;
    static constexpr int radius = 12;
    static constexpr int indent = 24;      // the buttons' row, under the headline
    static constexpr int closeSide = 16;
    // The shadow's reach past the card: its blur on every side, moved 4 down.
    static constexpr QMargins shadowRoom{6, 2, 6, 10};
    static constexpr const char* probeTag = "trouble.banner";
    static constexpr const char* closeExemption =
        "a universal glyph a professional reads at a glance (owner, 2026-09-16)";

    // No `onClose`: no close button. `tips` carries the close button's tip; none leaves it off.
    TroubleBanner(const Trouble& trouble, OnAction onAction, std::function<void()> onClose, DefaultsStore* tips,
                  QWidget* parent = nullptr);

    QRect cardRect() const;
    // Where the headline and the explanation are drawn, in widget coordinates.
    QRectF headlineRect() const;
    QRectF explanationRect() const;
    QString headline() const { return m_headline; }
    QString explanation() const { return m_explanation; }
    // The lines as drawn: one each, elided in the middle.
    QString drawnHeadline() const;
    QString drawnExplanation() const;

    QAbstractButton* closeButton() const { return m_close; }
    const QList<NoticeButton*>& actionButtons() const { return m_buttons; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double textRight() const;
    void placeChildren();
    const QImage& shadow();

    QString m_headline;
    QString m_explanation;
    QList<NoticeButton*> m_buttons;
    QAbstractButton* m_close = nullptr;
    bool m_announced = false;
    QImage m_shadow;
};
