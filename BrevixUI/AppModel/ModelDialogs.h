#pragma once
// The modal questions the model puts to the user: a warning alert and the panel that chooses a
// save folder with its "Always save here" check box. The window gives the widget version; without
// one nothing is shown and no folder is chosen. Called on the main thread.

#include <QString>

#include <optional>

class ModelDialogs
{
public:
    struct FolderChoice
    {
        QString path;
        bool alwaysSaveHere = false; // the check box as the panel closed
    };

    virtual ~ModelDialogs() = default;

    // A modal alert in the warning style whose message is `text`; returns when it is closed.
    virtual void warn(const QString& text) = 0;
    // Runs the save-folder panel, starting in `startFolder` when given, the check box ticked as
    // `alwaysSaveHere` says. None when the user cancelled it.
    virtual std::optional<FolderChoice> chooseSaveFolder(const std::optional<QString>& startFolder,
                                                         bool alwaysSaveHere) = 0;
};
