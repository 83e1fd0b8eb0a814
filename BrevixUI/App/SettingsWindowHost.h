#pragma once
// The Settings window's host: titled "Settings", one for the application, holding the Settings
// view at its fixed size over the application's preferences and following the user's presets.
// That size grows with the text size, held to the room the screen's available area leaves the
// window inside its frame; a shown window that grows is kept inside that area.
// Appearing, it has the model record the recipe defaults as they are, so that closing can tell
// what changed. Disappearing, in this order: the watch centre reloads its folders, the clipboard
// centre decides again whether it watches, compress-on-drop and the quality-headroom test go to
// the engine, a fixed "imagesAtOnce" becomes the pool size, and the recipe defaults changed
// meanwhile are folded into the batch settings.

#include <QWidget>

class ImageBrevixApp;
class SettingsWindow;

class SettingsWindowHost : public QWidget
{
    Q_OBJECT

public:
    static inline const QString title = QStringLiteral("Settings");

    explicit SettingsWindowHost(ImageBrevixApp& app, QWidget* parent = nullptr);

    // What appearing and disappearing do; the window calls them on show and on close.
    void appeared();
    void disappeared();

    SettingsWindow* view() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fitToScreen();

    ImageBrevixApp& m_app;
    SettingsWindow* m_view = nullptr;
};
