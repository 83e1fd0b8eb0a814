// A layout that wraps its widgets over as many lines as the width needs (FlowArithmetic), for
// every set of pills. Each widget is placed at exactly its size hint, never stretched or
// squeezed; the height follows the width (heightForWidth). Its size hint is everything on one
// line (with the spacing after the last child); its minimum is the widest and tallest child, so no child is ever cut.
#pragma once

#include <QLayout>
#include <QList>

class FlowRow : public QLayout {
public:
    explicit FlowRow(double spacing, QWidget* parent = nullptr);
    ~FlowRow() override;

    double flowSpacing() const { return m_spacing; }
    void setFlowSpacing(double spacing);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> visibleItems() const;
    QList<QSizeF> sizesOf(const QList<QLayoutItem*>& items) const;

    QList<QLayoutItem*> m_items;
    double m_spacing;
};
