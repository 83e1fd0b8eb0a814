// Where the keyboard goes in a window that shows the batch (the main window): one small rule the
// window consults, so that no view takes the keyboard for itself. The view the window names is the
// keyboard's home (the open picture's stage, else the grid or the list; the "batch view" below):
//  - when the window becomes active again after another window of the application closed
//    (Settings, History), or after a panel or alert that a control opened (the rail's Save, the
//    watermark editor's logo button), the keyboard goes back to the widget that had it, or to
//    the one that stands in its place (KeyboardReturn), whatever Qt's activation picked (its pick
//    is the first Tab stop: the search field), or home when that widget has gone; after a panel
//    or alert while the batch view, or no control, had it (Open…), the home takes it;
//  - when the widget with the keyboard is hidden, deleted or disabled, Qt hands the keyboard to
//    the next Tab stop (a row's tick box, with its ring); the home takes it instead. Tab and
//    Backtab still move the keyboard along the chain;
//  - a view gives the keyboard back when it is done with it (returnFrom): a rename that ended,
//    the search field on Escape; the window does so after a drop and when a picture's stage
//    opens or closes (batchViewChanged).
// Before the home takes the keyboard, in-place edits are told to end (leaving()), so that a field
// still open commits as leaving it does, also while the window is not active (a drop from another
// program). Taking the keyboard moves no cursor: the grid's and the list's cursor is the model's.
// Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class KeyboardHome : public QObject
{
    Q_OBJECT

public:
    // The home on screen now, or none (no batch, the watermark editor).
    using BatchView = std::function<QWidget*()>;

    // One per window, a child of `window` (the widget that holds the batch view).
    KeyboardHome(QWidget* window, BatchView batchView);
    ~KeyboardHome() override;

    // The home of the window `inside` sits in; none outside such a window.
    static KeyboardHome* of(const QWidget* inside);
    // Ends in-place edits and gives the keyboard to the batch view when one is on screen; true
    // when the batch view has it (or will have it as its window becomes active).
    bool returnToBatch();
    // The same for the home of the window `inside` sits in; false outside one.
    static bool returnFrom(const QWidget* inside);
    // As returnToBatch(), and when there is no batch view yet (the files of a drop are still on
    // their way), once one comes (batchViewChanged) or the window is next activated.
    void returnToBatchSoon();
    // The window's stage changed what it shows: the keyboard goes home when the window asks
    // (`goHome`: a picture's stage closed, or the content that had the keyboard went), when a
    // return is pending, or when the keyboard was left nowhere.
    void batchViewChanged(bool goHome);

signals:
    // The keyboard is about to go home: an in-place edit ends now.
    void leaving();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inWindow(const QWidget* widget) const;
    bool inBatchView(const QWidget* widget) const;
    void focusIn(QWidget* widget, Qt::FocusReason reason);

    QWidget* m_window;
    BatchView m_batchView;
    bool m_modalShown = false; // a modal panel or alert came up since
    // The keyboard is moving on from a widget that was hidden, deleted or disabled.
    bool m_leftByGoing = false;
    bool m_pending = false;
};
