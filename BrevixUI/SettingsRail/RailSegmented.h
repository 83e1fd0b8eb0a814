// A segmented choice: one value out of a short list, the words side by side on a rounded track,
// the selected one on a raised "panel" plate with the small shadow. A click writes the option's
// value into the owner's binding, also when it is already the selection; nothing animates.
// The arrows (and Home and End) move the choice. Disabled, the whole control is drawn at 0.4 and
// takes no clicks. Each segment's own word is
// its name, so segments carry no hover label; an option's tip shows only as the forced tip of a
// proof, drawn in place above its segment. RailSegmented<T> works over any value type with ==;
// RailSegmentedView is everything that does not depend on it.
#pragma once

#include "BrevixUI/SettingsRail/RailBinding.h"
#include "BrevixUI/SettingsRail/RailChoiceControl.h"
#include "BrevixUI/Pointer/TipBubble.h"
#include "BrevixUI/SettingsRail/RailSegmentedPlan.h"

#include <QPointer>

class RailSegmentedView : public RailChoiceControl {
    Q_OBJECT

public:
    static constexpr const char* segmentExemption = "the segment's own word is its name";

    const QString& track() const { return m_track; }
    bool hugsContent() const { return m_hugsContent; }
    RailSegmentedPlan plan() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The bubble of the option whose tip the forced tip in scope names; none otherwise.
    TipBubbleView* forcedBubble() const { return m_forcedBubble; }

protected:
    RailSegmentedView(const QString& label, const QStringList& words, bool isEnabled, const QString& track,
                      bool hugsContent, DefaultsStore& store, QWidget* parent);

    QList<QRectF> choiceRects() const override;
    QString exemption() const override { return QString::fromLatin1(segmentExemption); }
    bool arrowsChoose() const override { return true; }
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // The sentence about option `index`, empty when it has none.
    virtual QString choiceTip(int index) const = 0;

private:
    void showForcedTip();

    QString m_track;
    bool m_hugsContent;
    QPointer<TipBubbleView> m_forcedBubble;
};

template <typename T>
class RailSegmented : public RailSegmentedView {
public:
    RailSegmented(const QString& label, const QList<RailOption<T>>& options, RailBinding<T> selection, bool isEnabled,
                  const QString& track, bool hugsContent, DefaultsStore& store, QWidget* parent = nullptr)
        : RailSegmentedView(label, RailChoices<T>(options, {}).words(), isEnabled, track, hugsContent, store, parent),
          m_choices(options, std::move(selection))
    {
        refreshRegions();
    }

    const QList<RailOption<T>>& options() const { return m_choices.options(); }
    std::optional<int> selectedIndex() const override { return m_choices.selectedIndex(); }

protected:
    void writeChoice(int index) override { m_choices.write(index); }
    QString choiceTip(int index) const override
    {
        return index >= 0 && index < options().size() ? options()[index].tip : QString();
    }

private:
    RailChoices<T> m_choices;
};
