// One difference between the contract's facts of a scene and the application's, with both sides
// written for a person, and the size of a laid-out window that scenes may also compare.
#pragma once

#include <QString>

#include <optional>

namespace SpecDiff {

// The tag of window-size findings, and of exceptions that excuse them.
inline const QString windowTag = QStringLiteral("(window)");

struct Finding
{
    // The texts are the kinds' names in reports and in the exceptions file.
    enum class Kind {
        missingInApp, // "MISSING IN APP"
        extraInApp,   // "NOT IN CONTRACT"
        presence,     // "PRESENCE"
        text,         // "TEXT"
        size,         // "SIZE"
        position,     // "POSITION"
        positionX,    // "POSITION-X": never found; excuses horizontal drift only
        positionY,    // "POSITION-Y": never found; excuses vertical drift only
        windowSize,   // "WINDOW"
    };

    QString scene;
    QString tag;
    Kind kind = Kind::missingInApp;
    QString contract; // the contract's side
    QString app;      // the application's side

    bool operator==(const Finding&) const = default;
};

QString kindText(Finding::Kind kind);
std::optional<Finding::Kind> kindFromText(const QString& text);

// The size of the screen a side laid out, in points.
struct WindowFact
{
    double width = 0;
    double height = 0;

    bool operator==(const WindowFact&) const = default;
};

}
