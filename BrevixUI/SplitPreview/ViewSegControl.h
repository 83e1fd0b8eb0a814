#pragma once
// The view switch: "Before", "After" and "Split" in a capsule on the bar surface over the
// picture. The chosen word is dark on a white capsule, the others white at 0.69. A press writes
// the segment through the owner's binding; the white capsule eases to it over 0.12 s unless the
// desktop asks for reduced motion (read at the press). One accessible container, "Which
// version to show", holding one button per segment.

#include "BrevixUI/AppModel/ViewSegment.h"

#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <functional>

class DefaultsStore;
class QAbstractButton;

class ViewSegControl : public QWidget
{
    Q_OBJECT
public:
    struct Binding
    {
        std::function<ViewSegment()> get;
        std::function<void(ViewSegment)> set;
    };

    ViewSegControl(DefaultsStore& store, Binding selection, QWidget* parent = nullptr);

    // The owner's value changed: the capsule follows.
    void refresh();
    void select(ViewSegment segment);

    // Each segment's frame, from the control's top-left corner.
    QRectF segmentRect(ViewSegment segment) const;
    QAbstractButton* button(ViewSegment segment) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    DefaultsStore& m_store;
    Binding m_selection;
    std::array<QAbstractButton*, 3> m_buttons{};
    QVariantAnimation m_slide;
    QRectF m_capsuleFrom;
    ViewSegment m_shown = ViewSegment::split;
};
