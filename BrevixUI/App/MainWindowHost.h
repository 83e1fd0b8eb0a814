#pragma once
// A main window: titled "Tessary", sized from the screen's available area, showing the main
// window's view (MainWindow) over the application's model and preferences. It keeps the
// application's duties: switching the stored layout to the list closes the crop and leaves the comparison; every change
// of the batch settings is stored as the last recipe; the first main window shown runs the launch
// task. Closing the last one quits, through the quit question, where the desktop has no tray.
// Each window has its own undo manager, which the model adopts while the window is on screen.

#include <QMainWindow>
#include <QScreen>

#include <memory>
#include <optional>

class ImageBrevixApp;
class UndoManager;

class MainWindowHost : public QMainWindow
{
    Q_OBJECT

public:
    MainWindowHost(ImageBrevixApp& app, const QString& id);

    // The room the desktop's frame (as estimated before it is known) leaves in the screen's
    // available area; none without a screen.
    static std::optional<QSize> roomInAvailableArea();

protected:
    // Tab and Backtab walk the window in reading order (ReadingOrder), whatever order its parts
    // were made in.
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void storedLayoutChanged();

    ImageBrevixApp& m_app;
    // The window's undo manager: the model adopts it while this window is on screen.
    std::shared_ptr<UndoManager> m_undoManager;
};
