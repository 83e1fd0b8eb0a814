// A group of rows and notes: when divided, a 1-high "borderStrong" rule with 12 above and 8
// below; when titled, the title in capitals (11 semibold, tracking 0.6, "text3"); then the
// content, every element 12 apart. An empty title takes no line and no space.
#pragma once

#include "BrevixUI/SettingsParts/PrefsPlan.h"
#include "BrevixUI/SettingsParts/PrefsStack.h"

class PrefsGroup : public PrefsStack {
    Q_OBJECT

public:
    PrefsGroup(const QString& title, bool divided, DefaultsStore& store, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    bool isDivided() const { return m_divided; }
    PrefsGroupPlan plan() const;

protected:
    QList<double> childTops(const QList<double>& heights, double* height) const override;
    double headerWidth() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    bool m_divided;
};
