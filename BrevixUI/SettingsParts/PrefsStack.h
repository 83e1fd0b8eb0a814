// What the pane and the group share: a widget that draws a header of its own and stacks its
// content under it, each visible child in its own right with the block's spacing above it.
// Children with a fixed width keep it (at the leading edge); expanding ones take the whole
// width and, when they wrap, the height they need there. A child shown, hidden or resized puts
// the stack in order again. Main thread.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class DefaultsStore;

class PrefsStack : public QWidget {
    Q_OBJECT

public:
    // Adds `child` at the end of the content and shows it (the stack becomes its parent); a child
    // hidden afterwards takes no space until it is shown again.
    void addContent(QWidget* child);
    QList<QWidget*> content() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    PrefsStack(DefaultsStore& store, QWidget* parent);

    DefaultsStore& store() const { return m_store; }
    // The visible children's heights at `width`, in order.
    QList<double> childHeights(double width) const;
    // Where the children start and the stack's height, for those heights.
    virtual QList<double> childTops(const QList<double>& heights, double* height) const = 0;
    // The header's own width (for the stack's natural width).
    virtual double headerWidth() const = 0;

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> visibleContent() const;
    double childWidth(const QWidget* child, double width) const;
    void relayout();

    DefaultsStore& m_store;
    QList<QPointer<QWidget>> m_content;
};
