// The text kind's section of the panel: the text entry with its chips, the font row, a hairline
// rule 12 below and above, the colour row, then the "Shadow" and "Write © into metadata" switches.
// The entry, font and colour rows read and write the edit on their own; the switches follow the
// mark the panel hands in.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"

#include <QWidget>

class AppModel;
class SettingsSwitch;

class WatermarkTextSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int entryAbove = 8;
    static constexpr int fontAbove = 12;
    static constexpr int ruleSpace = 12;

    WatermarkTextSection(AppModel& model, QWidget* parent = nullptr);

    void apply(const Watermark& mark);
    SettingsSwitch* shadowSwitch() const { return m_shadow; }
    SettingsSwitch* metadataSwitch() const { return m_metadata; }

private:
    SettingsSwitch* m_shadow;
    SettingsSwitch* m_metadata;
};
