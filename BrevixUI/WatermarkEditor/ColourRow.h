// The text section's colour row: the word "Colour" (13 pt, 58 wide), then the ink choice Auto,
// White, Dark on a "controlRest" track, over the edit's ink. Main thread.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QWidget>

class AppModel;
class RailSegmentedView;

class ColourRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int wordWidth = 58;
    static constexpr int spacing = 8;

    // The ink options in their order, with the sentence each carries.
    static QList<RailOption<Watermark::Ink>> inkOptions();

    ColourRow(AppModel& model, QWidget* parent = nullptr);

    RailSegmentedView* choice() const { return m_choice; }

private:
    RailSegmentedView* m_choice;
};
