// The guide drawn as one column (GuidePlan): the standalone window's content, or the features
// window's Guide tab (`FeaturesWindow.guideTab`), whose sections the window scrolls to by anchor.
// Follows the text scale and its width; paints on whatever it sits on.
#pragma once

#include "BrevixUI/Guide/GuidePlan.h"

#include <QWidget>

class DefaultsStore;

class GuidePage : public QWidget {
    Q_OBJECT

public:
    GuidePage(DefaultsStore& store, Guide::GuidePlan::Frame frame, double width, QWidget* parent = nullptr);

    // The Guide tab's content, `width` wide.
    static GuidePage* guideTab(DefaultsStore& store, double width, QWidget* parent = nullptr)
    {
        return new GuidePage(store, Guide::GuidePlan::Frame::tab, width, parent);
    }

    const Guide::GuidePlan& plan() const { return m_plan; }
    // Where the section with `anchor` begins in this widget; 0 (the top) for an unknown anchor.
    double sectionTop(const QString& anchor) const { return m_plan.sectionTop(anchor).value_or(0); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    DefaultsStore& m_store;
    Guide::GuidePlan::Frame m_frame;
    Guide::GuidePlan m_plan;
};
