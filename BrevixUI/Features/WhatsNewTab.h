// The What's New tab for the running version (WhatsNewTabPlan): the head block, then on a later
// release one card per feature it brought; on a first release the prominent "See all N features"
// button, which asks the window to show the Features tab. The cards only show; nothing on the
// tab is animated or carries a hover tip.
#pragma once

#include "BrevixUI/Features/WhatsNewTabPlan.h"

#include <QWidget>

class DKButton;
class DefaultsStore;

class WhatsNewTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int defaultWidth = 680;

    // `version`: the running version; `catalogue`: every feature.
    WhatsNewTab(DefaultsStore& store, QString version, QList<Feature> catalogue, QWidget* parent = nullptr);

    const WhatsNewTabPlan& plan() const { return m_plan; }
    DKButton* seeAllButton() const { return m_button; }

    QSize sizeHint() const override;

signals:
    void seeAllFeatures();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    DefaultsStore& m_store;
    QString m_version;
    QList<Feature> m_catalogue;
    WhatsNewTabPlan m_plan;
    DKButton* m_button = nullptr;
    double m_laidOutWidth = -1;
};
