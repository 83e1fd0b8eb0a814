// The Features tab: the group headings and one row per given feature (FeaturesTabPlan). The
// features window hands it what its search kept; the tab keeps which rows are open, across
// searches, until its content is made again. Each row is one Tab stop and a button: a click,
// Space or Return opens or closes it; it is spoken as a button with its expanded state, and it
// carries no hover tip. Nothing here is animated.
#pragma once

#include "BrevixUI/Features/FeaturesTabPlan.h"

#include <QAbstractButton>
#include <QHash>
#include <QWidget>

class DefaultsStore;

// One row: drawn on "well", "rowLift" while the pointer is over it, "controlRest" while pressed.
class FeatureRow : public QAbstractButton {
    Q_OBJECT

public:
    FeatureRow(const Feature& feature, DefaultsStore& store, QWidget* parent);

    const Feature& feature() const { return m_feature; }
    bool isOpen() const { return m_plan.open; }
    bool hovering() const { return m_hovering; }
    // The fill token for the row's state now.
    QString fillToken() const;
    void setPlan(const FeatureRowPlan& plan);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Feature m_feature;
    FeatureRowPlan m_plan;
    bool m_hovering = false;
};

class FeaturesTab : public QWidget {
    Q_OBJECT

public:
    // The window's 720 less its 20 margins.
    static constexpr int defaultWidth = 680;

    explicit FeaturesTab(DefaultsStore& store, QWidget* parent = nullptr);

    // What the search kept, in catalogue order.
    void setFeatures(const QList<Feature>& features);
    const QSet<QString>& open() const { return m_open; }
    // Opens the row when closed, closes it when open.
    void toggle(const QString& id);

    const FeaturesTabPlan& plan() const { return m_plan; }
    FeatureRow* row(const QString& id) const { return m_rows.value(id); }

    QSize sizeHint() const override;

signals:
    void openChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    DefaultsStore& m_store;
    QList<Feature> m_features;
    QSet<QString> m_open;
    FeaturesTabPlan m_plan;
    QHash<QString, FeatureRow*> m_rows;
    double m_laidOutWidth = -1;
};
