// A raised surface around one view: 20 points of padding, as wide as it is offered, the view at
// the leading edge and across the width when it can grow, a 16-point
// rounded rectangle of bgSurface with the y1 token shadow. Also the section header (a heading
// in inkSecondary across the width) and the divider (a 1-point lineDefault rule).
#pragma once

#include <QWidget>

#include <functional>

class RQCard : public QWidget {
    Q_OBJECT

public:
    // `content` is called once, now; the card owns what it makes.
    explicit RQCard(const std::function<QWidget*()>& content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content = nullptr;
};

class RQSectionHeader : public QWidget {
    Q_OBJECT

public:
    explicit RQSectionHeader(const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QFont titleFont() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_title;
};

class RQDivider : public QWidget {
    Q_OBJECT

public:
    explicit RQDivider(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {1, 1}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
