#pragma once
// The clipboard watcher's three preferences, read strictly: a value of another kind reads as the
// default, so a damaged preferences file never turns watching on or lowers the floor.

#include <QList>
#include <QString>

class DefaultsStore;

struct ClipboardDefaults {
    struct Key {
        static const QString watching;  // "clipboardWatching"
        static const QString presetID;  // "clipboardPresetID"
        static const QString floorBytes; // "clipboardFloorBytes"
    };

    static constexpr qint64 defaultFloorBytes = 1000000;

    const DefaultsStore* defaults = nullptr;

    bool isWatching() const;    // false unless a Bool says true
    QString presetID() const;   // "web" unless a text is stored
    qint64 floorBytes() const;  // defaultFloorBytes unless a whole number is stored

    // The floors offered, in order; 0 lets every picture through.
    static QList<qint64> floorChoices();
};
