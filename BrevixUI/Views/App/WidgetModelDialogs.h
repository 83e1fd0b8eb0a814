#pragma once
// The app model's questions as widgets: a QMessageBox in the warning style, Qt's own folder
// dialog (not the desktop's, which cannot carry an extra control) with the "Always save here"
// check box below the file list, and for one file to open or to write the desktop's own chooser
// through its portal, or Qt's file panel where no portal answers. All are modal; main thread only.

#include "BrevixUI/AppModel/ModelDialogs.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QFileDialog;

class WidgetModelDialogs : public ModelDialogs
{
public:
    static inline const QString saveFolderMessage = QStringLiteral("Choose where to save the compressed images.");
    static inline const QString saveFolderPrompt = QStringLiteral("Save");
    static inline const QString alwaysSaveHereTitle = QStringLiteral("Always save here");

    // `parent`: the window the dialogs belong to; none centres them on the screen.
    explicit WidgetModelDialogs(QWidget* parent = nullptr);

    void warn(const QString& text) override;
    std::optional<FolderChoice> chooseSaveFolder(const std::optional<QString>& startFolder, bool alwaysSaveHere) override;
    std::optional<QString> chooseFileToOpen(const OpenFileRequest& request) override;
    std::optional<SaveFileChoice> chooseFileToSave(const SaveFileRequest& request) override;

    // The name filter of a panel offering the types: every extension the type table names
    // their files with ("*.jpg *.jpeg *.jpe" for JPEG); empty when no type has one.
    static QString nameFilter(const QStringList& contentTypes);
    // The name a filter of these patterns is listed under: "Tessary presets" for preset files,
    // "JSON files" for JSON alone, "Images" otherwise.
    static QString filterTitle(const QStringList& patterns);
    // The named filter of files with `extension` ("Tessary presets (*.brevixpreset)").
    static QString extensionFilter(const QString& extension);
    // The choices of an open panel, the first shown first: the request's own extension under its
    // own name, then the filter of its types without that extension (none left, no second choice).
    static QStringList openFilters(const OpenFileRequest& request);

    // The panel as chooseFileToOpen runs it where no portal answers, not yet shown.
    static QFileDialog* makeOpenPanel(const OpenFileRequest& request, QWidget* parent);
    // The panel as chooseSaveFolder runs it, for a test to drive: its check box is found by the
    // object name "alwaysSaveHere".
    static QFileDialog* makeSaveFolderPanel(const std::optional<QString>& startFolder, bool alwaysSaveHere,
                                            QWidget* parent);

private:
    QPointer<QWidget> m_parent;
};
