// What the painted choice controls (segments, pills) share: one widget that paints its choices,
// finds the one under the pointer by arithmetic and writes a choice when it is clicked, also when
// it is already the selection. It owns no value: the subclass reads and writes its owner's.
//
// Hover follows HoverClaim, so a late leave never clears a newer enter. Keyboard: the control is
// one Tab stop (a click never takes focus); Left and Right move the keyboard between choices,
// Home and End to the first and the last, choosing as they go where the subclass says so
// (segments); Space and Return press the one it is on, and a ring shows where it is. Each choice is a painted
// region that the pointer census lists, with the subclass's exemption for its missing hover
// label. Accessibility: a group named by the label holding one button per choice (ChoiceGroup).
#pragma once

#include "BrevixUI/Pointer/PaintedRegions.h"
#include "BrevixUI/SettingsRail/ChoiceGroup.h"
#include "BrevixUI/SettingsRail/HoverClaim.h"

#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <optional>

class DefaultsStore;
class UIFont;

class RailChoiceControl : public QWidget, public ChoiceGroup {
    Q_OBJECT

public:
    const QString& label() const { return m_label; }
    const QStringList& words() const { return m_words; }
    // The choice the pointer is over, as the hover rule leaves it.
    std::optional<int> hovered() const { return m_hover.current(); }
    // The owner's selection may have changed: draws it and tells assistive technology when it
    // did. Owners call it after every sync of theirs, also when nothing changed.
    void selectionDidChange();
    // Index of the owner's selection among the choices, none when it matches no choice.
    virtual std::optional<int> selectedIndex() const = 0;

    // ChoiceGroup
    QString groupLabel() const override { return m_label; }
    int choiceCount() const override { return int(m_words.size()); }
    QString choiceName(int index) const override { return m_words.value(index); }
    bool choiceSelected(int index) const override { return selectedIndex() == index; }
    QRect choiceRect(int index) const override;
    int focusedChoice() const override { return m_cursor; }
    void pressChoice(int index) override;

    // The hover rule's two events, as the pointer reports them for a choice.
    void hoverEntered(int index);
    void hoverLeft(int index);

protected:
    RailChoiceControl(const QString& label, const QStringList& words, DefaultsStore& store, QWidget* parent);

    DefaultsStore& store() const { return m_store; }
    // New choices: hover and the keyboard start afresh, as positions now mean other choices.
    void setWords(const QStringList& words);
    // The word font at `size` points scaled by the text scale, medium.
    UIFont wordFont(double size) const;
    // Where each choice is, for the widget's current width.
    virtual QList<QRectF> choiceRects() const = 0;
    // Why a choice has no hover label of its own.
    virtual QString exemption() const = 0;
    virtual void writeChoice(int index) = 0;
    // Called whenever the words change or the width does, before regions are handed over.
    void refreshRegions();
    bool showsFocusOn(int index) const { return hasFocus() && m_cursor == index; }
    int choiceAt(QPointF point) const;
    // Extra painted regions of the subclass (buttons inside a choice), handed over with the choices'.
    virtual QList<PaintedRegion> extraRegions() const { return {}; }
    // The hovered choice changed (after the repaint is asked for).
    virtual void hoverDidChange() {}
    // Moving the keyboard between choices also chooses (a segmented choice), else only Space
    // and Return do (pills).
    virtual bool arrowsChoose() const { return false; }

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pointerAt(std::optional<QPointF> point);

    QString m_label;
    QStringList m_words;
    DefaultsStore& m_store;
    PaintedRegions* m_regions;
    HoverClaim<int> m_hover;
    int m_under = -1;   // the choice the pointer was last seen over
    int m_pressed = -1; // where the mouse went down
    int m_cursor = -1;  // where the keyboard is
    // The selection last drawn for selectionDidChange(); none before its first call.
    std::optional<std::optional<int>> m_toldSelection;
};
