// "--bundle-report": how the running executable is installed and what that allows, printed for a
// developer: where it runs from, whether the desktop knows it (our desktop file in the XDG data
// folders), its identifier, version, icon and category, the build's and the machine's
// architectures, notifications, the Flatpak sandbox, the file manager's "Compress with Tessary"
// action, bookmarks of user folders, and last the notification permission. Nothing is an error:
// every check prints its finding and the exit status is 0.
//
// A row is two spaces, the label padded (or cut) to 26 characters, one space and the value, so
// every value starts in column 30; headings stand at the start of their line.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

class NotificationCenter;

namespace BundleReport {

inline constexpr qsizetype labelWidth = 26;
// The identifier the program is meant to carry.
inline constexpr char expectedIdentifier[] = "org.tessary.Tessary";

QString row(const QString& label, const QString& value);

// What the report states, gathered before anything is printed.
struct Facts
{
    QString executablePath;
    // Our desktop file as the desktop finds it in the XDG data folders.
    std::optional<QString> desktopFile;
    std::optional<QString> identifier;
    QString versionLine;
    std::optional<QString> icon;
    std::optional<QString> category;
    QString builtFor;
    QString machine;
    bool canNotify = false;
    bool sandboxed = false;
    QString home;
    // "yes", or "NO, " and why.
    QString fileManagerAction;
    // The rows of the "security scope" section.
    QStringList securityScope;
};

// The facts of this process and machine.
Facts gather();
// The "security scope" rows for a bookmark of `home`.
QStringList securityScopeRows(const QString& home);
// Every line before the authorisation line.
QStringList lines(const Facts& facts);
// The closing line: "n/a" without a status (nothing can be posted), else the status's words.
QString authorisationLine(std::optional<int> status);

// Prints the report to `out`, then the authorisation line: at once when nothing can be posted
// (the center is then not asked and may be null), else when `center` answers. `done` follows the
// last line, possibly before dump() returns.
void dump(QTextStream& out, const Facts& facts, NotificationCenter* center, std::function<void()> done);

// The process mode: answers 0 once the report is complete.
int main(int argc, char** argv);

}
