// The row that turns a single placement a quarter at a time: "Turn left" and "Turn right" 4 apart,
// then the turn in whole degrees ("270°", 13 pt, equal-width digits, trailing in at least 28).
// It follows the edit's turn. Main thread.
#pragma once

#include <QWidget>

class AppModel;
class RailTextLine;
class TurnButton;

class TurnRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 4;
    static constexpr int textMinimumWidth = 28;

    // "0°", "90°": the turn as the row shows it.
    static QString turnText(int turn);

    TurnRow(AppModel& model, QWidget* parent = nullptr);

    TurnButton* turnLeft() const { return m_left; }
    TurnButton* turnRight() const { return m_right; }
    RailTextLine* text() const { return m_text; }

private:
    void follow();

    AppModel& m_model;
    TurnButton* m_left;
    TurnButton* m_right;
    RailTextLine* m_text;
};
