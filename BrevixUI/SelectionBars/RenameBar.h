// The bar that renames the ticked pictures in one go: the naming style (a segmented control
// named "Rename"), the affix field with a live example from the first picture, or the Find and
// Replace with fields, and the "Rename files" button. It only builds a naming rule
// (RenameBarState) and hands it to the host's onApply, once per press of the button or of Return
// in any of its fields; the preview is asked again on every change, so the example follows
// each keystroke. Every time the bar appears it shows the host's style and affix again. It has
// no close control: when it goes away is the host's decision. A "well" card of radius 12 with
// 16 and 12 of padding; the rail controls inside draw their ink for the "well" surface. Main
// thread.
#pragma once

#include "BrevixUI/SelectionBars/RenameBarState.h"

#include <QWidget>

#include <functional>

class AffixField;
class DefaultsStore;
class RailField;
class RailGhostButton;
class RailSegmentedView;

class RenameBar : public QWidget {
    Q_OBJECT

public:
    using Preview = std::function<QStringList(const NamingRule& rule)>;
    using Apply = std::function<void(const NamingRule& rule)>;

    RenameBar(qint64 count, QStringList sourceNames, Preview preview, Apply onApply, NamingRule::Style initialStyle,
              QString initialAffix, DefaultsStore& store, QWidget* parent = nullptr);

    // The host's pictures changed: a new count and names, and the example asked again.
    void setPictures(qint64 count, QStringList sourceNames);
    // Asks the preview again (the host's names may have changed under the same rule).
    void refresh();

    void switchStyle(NamingRule::Style style);
    void apply();
    void reset();

    const RenameBarState& state() const { return m_state; }
    RailSegmentedView* styleControl() const { return m_styleControl; }
    AffixField* affixField() const { return m_affixField; }
    AffixField* unchangedField() const { return m_unchangedField; }
    RailField* findField() const { return m_findField; }
    RailField* replaceField() const { return m_replaceField; }
    QWidget* findReplaceBox() const { return m_findReplace; }
    RailGhostButton* renameButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    qint64 m_count;
    QStringList m_sourceNames;
    Preview m_preview;
    Apply m_onApply;
    RenameBarState m_state;
    RailSegmentedView* m_styleControl;
    AffixField* m_affixField;
    AffixField* m_unchangedField;
    QWidget* m_findReplace;
    RailField* m_findField;
    RailField* m_replaceField;
    RailGhostButton* m_button;
};
