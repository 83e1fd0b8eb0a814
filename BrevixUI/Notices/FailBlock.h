// The block over the bottom of a picture that failed: a red dot and a large headline that is
// never cut, an explanation that wraps within 460 pt, and one button per remedy, over a dark
// gradient that keeps white text readable on any picture. It takes the full width offered and
// the height its lines need there (heightForWidth). Each button hands its action to `onAction`
// once per press. One accessible element ("headline. explanation"), no identifier, no
// announcement. Main thread.
#pragma once

#include "BrevixCore/Troubles/ItemTrouble.h"

#include <QList>
#include <QWidget>

#include <functional>

class NoticeButton;

class FailBlock : public QWidget
{
    Q_OBJECT

public:
    using OnAction = std::function<void(Trouble::Action)>;

    static constexpr int paddingX = 24;
    static constexpr int paddingTop = 64; // where the gradient fades out above the headline
    static constexpr int paddingBottom = 24;
    static constexpr int dotSide = 12;
    static constexpr int dotGap = 12;
    static constexpr int explanationWidth = 460;
    static constexpr int explanationAbove = 8;
    static constexpr int explanationBelow = 20;
    static constexpr int buttonGap = 8;

    FailBlock(const ItemTrouble& trouble, OnAction onAction, QWidget* parent = nullptr);

    QString headline() const { return m_headline; }
    QString explanation() const { return m_explanation; }
    const QList<NoticeButton*>& actionButtons() const { return m_buttons; }

    // At the current width.
    QRectF dotRect() const;
    QRectF headlineRect() const;
    QRectF explanationRect() const;
    int headlineLineCount() const;
    int explanationLineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout;
    Layout layoutAt(int width) const;
    void placeButtons();

    QString m_headline;
    QString m_explanation;
    QList<NoticeButton*> m_buttons;
};
