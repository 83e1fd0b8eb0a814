// The Position group's content under its turn row: the nine-anchor grid (cells 44 high, 8 apart,
// 8 pt corners, lit at the mark's position only while it is a single placement; a click always
// places, and ends Across), the Across button 8 below (never for a QR code), while across the
// pattern choice 8 below with a rule 12 under it, and the value rows 16 below all that. Every
// piece writes straight into the edit and follows it. Main thread.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QWidget>

class AcrossButton;
class AppModel;
class NinePointGrid;
class RailSegmentedView;
class ValueRows;

class PlacementBlock : public QWidget {
    Q_OBJECT

public:
    static constexpr double cellHeight = 44;
    static constexpr double gap = 8;
    static constexpr double radius = 8;
    static constexpr int acrossAbove = 8;
    static constexpr int patternAbove = 8;
    static constexpr int ruleAbove = 12;
    static constexpr int valuesAbove = 16;

    // The pattern options in their order, with the sentence each carries.
    static QList<RailOption<Watermark::Pattern>> patternOptions();

    PlacementBlock(AppModel& model, QWidget* parent = nullptr);

    NinePointGrid* grid() const { return m_grid; }
    AcrossButton* acrossButton() const { return m_across; }
    RailSegmentedView* patternChoice() const { return m_pattern; }
    ValueRows* values() const { return m_values; }
    // Whether the Across button and the pattern choice (with its rule) are part of the block now.
    bool offersAcross() const;
    bool showsPattern() const;

private:
    void follow();

    AppModel& m_model;
    NinePointGrid* m_grid = nullptr;
    QWidget* m_acrossBox = nullptr;
    AcrossButton* m_across = nullptr;
    QWidget* m_patternBox = nullptr;
    RailSegmentedView* m_pattern = nullptr;
    ValueRows* m_values = nullptr;
};
