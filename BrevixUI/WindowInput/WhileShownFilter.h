#pragma once
// An application event filter that belongs to one view: installed when the view is shown (never
// twice), removed when it is hidden, and able to tell whether an event is meant for the view's
// window with no window-modal dialog or popup over it. The view is held by QPointer, so a filter
// that outlives its view claims nothing. Main thread.

#include <QObject>
#include <QPointer>
#include <QWidget>

class WhileShownFilter : public QObject
{
    Q_OBJECT
public:
    explicit WhileShownFilter(QWidget* view);
    ~WhileShownFilter() override;

    bool isInstalled() const { return m_installed; }
    QWidget* view() const { return m_view; }

protected:
    // Every event of the application while installed.
    virtual bool applicationEvent(QObject* watched, QEvent* event) = 0;
    // The receiver is in the view's window, the view is shown, and no popup or other modal
    // window is active.
    bool isThisWindow(const QObject* receiver) const;

private:
    class ViewWatcher;
    void install();
    void remove();
    bool eventFilter(QObject* watched, QEvent* event) final;

    QPointer<QWidget> m_view;
    bool m_installed = false;
};
