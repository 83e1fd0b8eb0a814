// Pills: one value out of a list, as capsules that wrap over as many lines as the width needs
// (the flow row's arithmetic, 6 apart). The selected pill is the accent's brand colour with its
// on-brand ink, the others "controlRest" with "text2"; pills are 32 high at every text scale and
// have no hover look and no disabled look. A click writes the option's value into the owner's
// binding, also when it is already the selection. The height follows the width.
#pragma once

#include "BrevixUI/SettingsRail/RailBinding.h"
#include "BrevixUI/SettingsRail/RailChoiceControl.h"
#include "BrevixUI/SettingsRail/RailPillsPlan.h"

class RailPillsView : public RailChoiceControl {
    Q_OBJECT

public:
    static constexpr const char* pillExemption = "the pill's own word is its name";

    RailPillsPlan plan() const { return planFor(width()); }
    RailPillsPlan planFor(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    RailPillsView(const QString& label, const QStringList& words, DefaultsStore& store, QWidget* parent);

    QList<QRectF> choiceRects() const override;
    QString exemption() const override { return QString::fromLatin1(pillExemption); }
    void paintEvent(QPaintEvent* event) override;
};

template <typename T>
class RailPills : public RailPillsView {
public:
    RailPills(const QString& label, const QList<RailOption<T>>& options, RailBinding<T> selection, DefaultsStore& store,
              QWidget* parent = nullptr)
        : RailPillsView(label, RailChoices<T>(options, {}).words(), store, parent), m_choices(options, std::move(selection))
    {
        refreshRegions();
    }

    const QList<RailOption<T>>& options() const { return m_choices.options(); }
    std::optional<int> selectedIndex() const override { return m_choices.selectedIndex(); }

protected:
    void writeChoice(int index) override { m_choices.write(index); }

private:
    RailChoices<T> m_choices;
};
