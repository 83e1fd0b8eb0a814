// A hairline between sections: 1 pt of "borderStrong" as wide as it is given, with 20 above and
// 20 below, so it adds 41 to a stack at every text scale.
#pragma once

#include <QWidget>

class RailRule : public QWidget {
    Q_OBJECT

public:
    static constexpr int margin = 20;
    static constexpr int lineHeight = 1;

    explicit RailRule(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {0, 2 * margin + lineHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
