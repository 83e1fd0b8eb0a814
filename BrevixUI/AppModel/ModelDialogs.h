#pragma once
// The modal questions the model puts to the user: a warning alert, the panel that chooses a save
// folder with its "Always save here" check box, the panel that opens one file (a preset file, a
// logo picture) and the panel that names a file to write (an exported preset). The window gives
// the widget version; without one nothing is shown and no folder or file is chosen. Called on
// the main thread.

#include <QString>
#include <QStringList>

#include <optional>

class ModelDialogs
{
public:
    struct FolderChoice
    {
        QString path;
        bool alwaysSaveHere = false; // the check box as the panel closed
    };

    // One file to open: the types offered (type identifiers, as PresetFile::contentType gives
    // them), the button's word and the line above the files. With `fileExtension`, the files so
    // named are offered first, under a choice of their own, whatever the desktop's type table
    // knows of them (the program's own files may be unknown to it), and the types come second.
    // A name chosen that is not a regular file (a FIFO, a device) gives nothing, unless
    // `handsBackOtherFiles`: then it is handed back, and the caller, which never opens such a
    // file, refuses it in its own words.
    struct OpenFileRequest
    {
        QStringList contentTypes;
        QString prompt;
        QString message;
        bool handsBackOtherFiles = false;
        QString fileExtension;
    };

    // A file to write: the name offered, the types it may be saved as and the extension a name
    // typed without one gets (when empty, the first type's own).
    struct SaveFileRequest
    {
        QString suggestedName;
        QStringList contentTypes;
        QString fileExtension;
    };
    struct SaveFileChoice
    {
        QString path;
        // The user chose a file that is there and agreed to replace it. Without this, a file that
        // appears under the name meanwhile is never written over.
        bool replaceAgreed = false;
    };

    virtual ~ModelDialogs() = default;

    // A modal alert in the warning style whose message is `text`; returns when it is closed.
    virtual void warn(const QString& text) = 0;
    // Runs the save-folder panel, starting in `startFolder` when given, the check box ticked as
    // `alwaysSaveHere` says. None when the user cancelled it.
    virtual std::optional<FolderChoice> chooseSaveFolder(const std::optional<QString>& startFolder,
                                                         bool alwaysSaveHere) = 0;
    // Runs an open panel for one file (see OpenFileRequest); none when cancelled. Without a panel of the
    // window's own, nothing is chosen.
    virtual std::optional<QString> chooseFileToOpen(const OpenFileRequest&) { return std::nullopt; }
    // Runs a save panel, which asks before a file that is there is replaced; none when cancelled.
    virtual std::optional<SaveFileChoice> chooseFileToSave(const SaveFileRequest&) { return std::nullopt; }
};
