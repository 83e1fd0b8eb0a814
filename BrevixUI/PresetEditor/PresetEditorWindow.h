// The preset editor: a window of its own that edits one saved preset's name and settings on a
// private copy. Nothing leaves it until Save preset, which hands the name as typed and the
// settings to the opener; Cancel hands nothing. Duplicate gives the next numbered name and makes
// the save a new preset; Export… writes the copy to a preset file; Import… replaces the name and
// settings with a preset file's. It holds no model and no store: the opener supplies what to
// edit, what Save and Cancel do, and the file panels.
//
// Layout: 720 wide, at least 680 high, on "canvas" (the rail controls inside draw as on the
// canvas); the scrolling column of sections padded 32 at the sides and 24 above and below; the
// footer under it. Escape is Cancel, Return is Save preset. Opening puts the keyboard on the
// window, not on a control (the window would give it to Duplicate, a Space away from acting):
// the first Tab reaches the name. Main thread only.
#pragma once

#include "BrevixCore/Settings/CompressionSettings.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DefaultsStore;
class ModelDialogs;
class PresetEditorFooter;
class PresetEditorForm;
class QVBoxLayout;
class ScrollIfInteractive;

class PresetEditorWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int contentWidth = 720;
    static constexpr int minimumContentHeight = 680;
    static constexpr int columnSidePadding = 32;
    static constexpr int columnEndPadding = 24;

    static inline const QString blankTitle = QStringLiteral("New preset");
    static inline const QString writeProblem = QStringLiteral("Couldn’t write that file. ");
    static inline const QString readProblem = QStringLiteral("That isn’t a preset this app can read. ");

    // `asNew`: the save makes a new preset (after Duplicate) instead of updating the one opened.
    using SaveAction = std::function<void(const QString& name, const CompressionSettings& settings, bool asNew)>;

    PresetEditorWindow(const QString& name, const CompressionSettings& settings, bool showsAdvanced, SaveAction onSave,
                       std::function<void()> onCancel, std::shared_ptr<ModelDialogs> dialogs, DefaultsStore& store,
                       QWidget* parent = nullptr);
    ~PresetEditorWindow() override;

    // The next numbered name: the last word raised by one when it is a whole number ("Web  7"
    // gives "Web 8"), else " 2" added to the trimmed name.
    static QString duplicatedName(const QString& name);
    // The window's title: the name on one plain line, "New preset" while it is blank.
    static QString titleFor(const QString& name);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const CompressionSettings& settings() const { return m_settings; }
    void setSettings(const CompressionSettings& settings);
    const std::optional<QString>& editingOutputID() const { return m_editingOutputID; }
    void setEditingOutputID(const std::optional<QString>& id);
    bool showsAdvanced() const { return m_showsAdvanced; }
    void setShowsAdvanced(bool shows);
    const std::optional<QString>& problem() const { return m_problem; }
    const CompressionSettings& opened() const { return m_opened; }
    bool savesAsNew() const { return m_savesAsNew; }
    // Save preset is offered while the name is not blank: a blank one would save nothing.
    bool canSave() const;
    // An import is reading its file.
    bool isImporting() const { return m_importing; }

    void duplicate();
    void exportPreset();
    void importPreset();
    void save();
    void cancel();

    PresetEditorFooter* footer() const { return m_footer; }
    PresetEditorForm* form() const { return m_form; }
    ScrollIfInteractive* scroller() const { return m_scroller; }
    // Where the sections go, top to bottom.
    QVBoxLayout* columnLayout() const { return m_columnLayout; }

signals:
    void nameChanged();
    void settingsChanged();
    void editingOutputIDChanged();
    void showsAdvancedChanged();
    void problemChanged();
    // An import ended, read or refused.
    void importFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Backtab walk the window in reading order (ReadingOrder): the sections from Name
    // down, then the footer, which is made before them.
    bool focusNextPrevChild(bool next) override;

private:
    void setProblem(const std::optional<QString>& problem);

    QString m_name;
    CompressionSettings m_settings;
    std::optional<QString> m_editingOutputID;
    bool m_showsAdvanced = false;
    std::optional<QString> m_problem;
    const CompressionSettings m_opened;
    SaveAction m_onSave;
    std::function<void()> m_onCancel;
    std::shared_ptr<ModelDialogs> m_dialogs;
    DefaultsStore& m_store;
    bool m_savesAsNew = false;
    bool m_importing = false;

    ScrollIfInteractive* m_scroller;
    QVBoxLayout* m_columnLayout;
    PresetEditorFooter* m_footer;
    PresetEditorForm* m_form;
};
