// Alerts and file panels as the application shows them: the message inside the dialog (the
// alert's title in bold over its explanation, a panel's message over its file list), never as
// the window title, which names the application alone (an alert) or the panel's task as Qt
// words it ("Open", "Save As"), and every dialog wide enough that the window manager shows that
// title whole. They take the application's palette, so they follow the
// window's scheme.
#pragma once

#include <QString>

class QDialog;
class QFileDialog;
class QMessageBox;

namespace DialogLook {

// The least width at which `dialog`'s window title fits its title bar, with room for the frame's
// buttons.
int widthForTitle(const QDialog& dialog);
inline constexpr int alertIconSize = 64;

// Bold message, application title, the application's icon (no stock symbol), width for the
// title.
void alert(QMessageBox& box);
// `message` on a line of its own above the panel's file list, the list's columns wide enough
// for their values; width for the title.
void panel(QFileDialog& panel, const QString& message);
// The panel's button keeps `prompt` ("Choose"): Qt's panel renames it "Open" while a folder is
// typed or selected (pressing it then goes into the folder, as it still does).
void holdAcceptLabel(QFileDialog& panel, const QString& prompt);

}
