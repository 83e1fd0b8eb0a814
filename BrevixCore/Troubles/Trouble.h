// A save of the batch that went wrong, as the banner over the batch shows it: a headline, one
// sentence of explanation and the buttons offered. Building the texts is all this does; the
// window carries out the action the user picks.
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

struct Trouble {
    // Nothing was written: the destination folder is read-only.
    struct DestinationUnwritable {
        QString folder; // display name of the destination folder
        bool operator==(const DestinationUnwritable&) const = default;
    };
    // The disk filled up after `saved` of `of` files.
    struct DiskFull {
        int saved = 0;
        int of = 0;
        std::optional<QString> needed; // ready-made size text of the room still needed
        bool operator==(const DiskFull&) const = default;
    };
    // The destination refused further writes after `saved` of `of` files.
    struct SaveRefused {
        QString folder;
        int saved = 0;
        int of = 0;
        bool operator==(const SaveRefused&) const = default;
    };

    // The buttons a trouble can offer. The raw text of each is its name, which is how an
    // action travels through places that only carry text.
    enum class Action { chooseAnotherFolder, showInFinder, tryTheRest, tryAgain, removeFromQueue, locate };

    std::variant<DestinationUnwritable, DiskFull, SaveRefused> value;

    static Trouble destinationUnwritable(const QString& folder) { return {DestinationUnwritable{folder}}; }
    static Trouble diskFull(int saved, int of, std::optional<QString> needed)
    {
        return {DiskFull{saved, of, std::move(needed)}};
    }
    static Trouble saveRefused(const QString& folder, int saved, int of) { return {SaveRefused{folder, saved, of}}; }

    QString title() const;
    QString detail() const;
    QList<Action> actions() const;

    static QList<Action> allActions();
    static QString title(Action action);
    static QString rawValue(Action action);
    static std::optional<Action> action(const QString& rawValue);

    bool operator==(const Trouble&) const = default;
};

// Actions hash by their raw text, so a set of actions built from raw texts and one built from
// cases agree.
inline size_t qHash(Trouble::Action action, size_t seed = 0)
{
    return qHash(Trouble::rawValue(action), seed);
}
