// The chips under the watermark text field: ©, ® and ™ (large), Year, and the "Add" menu of the
// other tokens with the shown picture's values. Every chip and item hands its text to `insert`.
// Chips never take focus on a click, so the field keeps its caret. Main thread.
#pragma once

#include <QWidget>

#include <functional>

class AppModel;
class QMenu;
class QAbstractButton;

class TokenChipRow : public QWidget {
    Q_OBJECT

public:
    using Insert = std::function<void(const QString&)>;

    static constexpr int spacing = 6;

    TokenChipRow(AppModel& model, Insert insert, QWidget* parent = nullptr);

    QAbstractButton* addButton() const { return m_add; }
    QMenu* addMenu() const { return m_menu; }
    // Rebuilds the menu for the picture shown now (done each time it opens).
    void fillMenu();

private:
    AppModel& m_model;
    Insert m_insert;
    QAbstractButton* m_add;
    QMenu* m_menu;
};
