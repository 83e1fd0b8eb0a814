// The short notice of an undo or a redo: its text in white on a dark translucent capsule with a
// faint white outline. It wraps when offered less than its width and grows with its lines
// (heightForWidth), shows the text unchanged, and lets every click and hover through to what
// lies beneath. Accessible label: the text; identifier "undo.flyout". Main thread.
#pragma once

#include <QString>
#include <QWidget>

class UndoFlyout : public QWidget
{
    Q_OBJECT

public:
    static constexpr int paddingX = 16;
    static constexpr int paddingY = 8;
    static constexpr const char* probeTag = "undo.flyout";

    explicit UndoFlyout(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    int lineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
