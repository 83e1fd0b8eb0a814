// The Position group's content as the panel places it: the turn row at the trailing end on top
// (only while the mark is a single placement), then the placement block. The shell draws the
// group's title; the turn row stands in the title's line's place of an accessory. Main thread.
#pragma once

#include <QWidget>

class AppModel;
class PlacementBlock;
class TurnRow;

class PositionGroup : public QWidget {
    Q_OBJECT

public:
    static constexpr int turnRowBelow = 8;

    PositionGroup(AppModel& model, QWidget* parent = nullptr);

    TurnRow* turnRow() const { return m_turnRow; }
    bool showsTurnRow() const;
    PlacementBlock* placement() const { return m_placement; }

private:
    void follow();

    AppModel& m_model;
    QWidget* m_turnBox;
    TurnRow* m_turnRow;
    PlacementBlock* m_placement;
};
