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
class QFont;
class QMessageBox;

namespace DialogLook {

// The least width at which `dialog`'s window title fits its title bar, with room for the frame's
// buttons; at most widestTitleBar.
int widthForTitle(const QDialog& dialog);
inline constexpr int alertIconSize = 64;
// The place a dialog laid out as an alert elsewhere (the updater's offer and progress) keeps for
// the alerts' icon: an empty label of this name.
inline constexpr const char* iconSlot = "alertIcon";
// An alert is at least this wide, so that its explanation reads in a line or two.
inline constexpr int alertWidth = 420;
// The widest an alert's lines of words grow, and the widest a dialog grows for its window title.
inline constexpr int widestAlertLine = 420;
inline constexpr int widestTitleBar = 640;

// The window of an alert or a small fixed dialog as the desktop should handle it: a dialog
// (_NET_WM_WINDOW_TYPE_DIALOG) that asks only to be closed and moved, neither to be minimised
// nor maximised; as wide as its title needs, up to widestTitleBar, past which the title is
// shortened in its middle (the application's name at its end stays). What the window manager
// draws is its own choice: openbox reads no minimise or maximise from the Motif hints, offers
// maximise only to a window whose size can change (a message box fixes its own size) and
// minimise to every dialog; a modal one minimised comes back at once (ModalWindowsInView.h). A
// dialog with a place for the icon (iconSlot) is an alert: it shows the application's icon there
// and is at least alertWidth wide.
void window(QDialog& dialog);
// An alert titled with its message, under a window title of its own ("Software Update"): the
// message in bold, words too wide for the alert's widest line (a long file name) shortened in
// their middle, the application's icon (no stock symbol), at least alertWidth wide, as window().
void message(QMessageBox& box);
// As message(), under the application's name alone as window title.
void alert(QMessageBox& box);
// message() for a message box, window() for any other dialog.
void dialog(QDialog& dialog);
// `message` on a line of its own above the panel's file list, the list's columns wide enough
// for their values; width for the title; at a larger text size, a size grown with its words.
void panel(QFileDialog& panel, const QString& message);
// The panel's button keeps `prompt` ("Choose"): Qt's panel renames it "Open" while a folder is
// typed or selected (pressing it then goes into the folder, as it still does).
void holdAcceptLabel(QFileDialog& panel, const QString& prompt);

// `text` with each word wider than `width` in `font` shortened in its middle to fit.
QString withWordsWithin(const QString& text, const QFont& font, int width);
// The window title, its own part shortened in the middle, whose shown form (with the
// application's name) is at most `width` wide in `font`.
QString titleWithin(const QString& title, const QFont& font, int width);

}
