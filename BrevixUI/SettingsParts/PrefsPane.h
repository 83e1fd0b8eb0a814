// One settings pane: its title (22 semibold, "text1") over its groups, 24 apart, the first group
// 20 under the title. It draws no background and adds no padding or scrolling of its own: the
// window around it does. The title is shown verbatim and can change (the window shows one pane
// at a time in the same place).
#pragma once

#include "BrevixUI/SettingsParts/PrefsPlan.h"
#include "BrevixUI/SettingsParts/PrefsStack.h"

class PrefsPane : public PrefsStack {
    Q_OBJECT

public:
    PrefsPane(const QString& title, DefaultsStore& store, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    PrefsPanePlan plan() const;

protected:
    QList<double> childTops(const QList<double>& heights, double* height) const override;
    double headerWidth() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
