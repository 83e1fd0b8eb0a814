// The body of the rail's File name group: the naming style (Original, Suffix, Prefix, and Replace
// only while the rule is find-and-replace), "Text to add" for suffix and prefix, and the example
// of the name the save gives a sample picture. It edits the batch's rule even while an extra
// output is selected, with no undo step.
//
// While the section is on screen, every change of the batch rule after it first showed (made here
// or anywhere else, a preset say) is remembered as the naming for new batches. The rail drops the
// section in the picture scope and the list layout, so changes made then are not remembered.
// Follows the model and redraws at most once per event-loop turn. Main thread.
#pragma once

#include "BrevixCore/Settings/NamingRule.h"

#include <QWidget>

class AppModel;
class PlanRefresh;
class DefaultsStore;
class RailField;
class RailHint;
class RailSegmentedView;
class QVBoxLayout;

class FileNameSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int affixGap = 8;

    FileNameSection(AppModel& model, DefaultsStore& store, QWidget* parent = nullptr);

    RailSegmentedView* styleChoice() const { return m_style; }
    // The "Text to add" row; hidden for original and find-and-replace.
    QWidget* affixRow() const { return m_affixRow; }
    RailField* affixField() const { return m_affix; }
    RailHint* example() const { return m_example; }

    // Redraws at once instead of on the next turn (tests, proofs).
    void syncNow();

private:
    void remember();
    void makeStyleChoice();
    void edit(const std::function<void(NamingRule&)>& change);

    AppModel& m_model;
    DefaultsStore& m_store;
    QVBoxLayout* m_stack;
    RailSegmentedView* m_style = nullptr;
    int m_styleCount = 0;
    QWidget* m_affixRow;
    RailField* m_affix;
    RailHint* m_example;
    NamingRule m_lastRule;
    PlanRefresh* m_refresh;
};
