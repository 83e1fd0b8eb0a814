// The updater's own windows (the offer of a release, the download's progress) laid out as the
// application's alerts are: a column for the application's icon, at its top, the headline in bold
// beside it with the window's other words and controls under it, and the buttons along the foot.
// The icon's place is an empty label named iconSlot, which the application's look fills as it
// fills an alert's icon (without a look it stays empty).
#pragma once

#include <QList>
#include <QString>

class QDialog;
class QLabel;
class QLayout;
class QWidget;

namespace UpdateWindowLayout {

inline const QString iconSlot = QStringLiteral("alertIcon");

// The headline, bold, and a block of words under it: plain text (it may come from the feed),
// wrapped where the window is too narrow for a line.
QLabel* headline(const QString& text);
QLabel* words(const QString& text);

// Lays `window` out: the icon's place, then `column` one under another beside it (the first its
// headline; `stretching`, when one of them, takes the height to spare), then `buttons`.
void lay(QDialog& window, const QList<QWidget*>& column, QLayout* buttons, QWidget* stretching = nullptr);

}
