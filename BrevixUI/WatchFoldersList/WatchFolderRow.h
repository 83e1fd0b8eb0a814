// One watched folder in the Settings window's list. Closed, a 44-high line: the folder's switch
// (named "Watch <name>"), its name over where it lives and where its files go, the disclosure
// chevron (turned down while open, eased over 0.12 s unless motion is reduced) and the remove
// button. Open, under a rule: what happens to originals, the preset it compresses with, whether
// to wait until a file stops changing, and an example of what a new file becomes.
//
// The row keeps nothing but whether it is open: each control hands the whole folder, changed in
// that one field, to `write`; the owner decides and shows the value it keeps with setFolder(), so
// a refused change puts the control back. Main thread.
#pragma once

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/WatchFolders/WatchFolder.h"

#include <QWidget>

#include <functional>

class DefaultsStore;
class ElidedLine;
class QComboBox;
class QVariantAnimation;
class SettingsSwitch;
class SymbolButton;

class WatchFolderRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int lineHeight = 44;
    static constexpr int spacing = 12;
    static constexpr int sidePadding = 8;
    static constexpr int openBottomPadding = 12;
    static constexpr int sectionSpacing = 8;
    static constexpr int ruleSpace = 4;
    static constexpr double radius = 8;
    static constexpr int turnMs = 120;

    using Write = std::function<void(const WatchFolder&)>;

    WatchFolderRow(const WatchFolder& folder, QList<CustomPreset> customPresets, DefaultsStore& store, Write write,
                   std::function<void()> onRemove, QWidget* parent = nullptr);

    const WatchFolder& folder() const { return m_folder; }
    // Shows `folder` in place; the control that has focus keeps it.
    void setFolder(const WatchFolder& folder);
    void setCustomPresets(const QList<CustomPreset>& presets);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    SettingsSwitch* enabledSwitch() const { return m_enabled; }
    SymbolButton* disclosureButton() const { return m_disclosure; }
    SymbolButton* removeButton() const { return m_remove; }
    QComboBox* afterwardsMenu() const { return m_afterwards; }
    QComboBox* presetMenu() const { return m_preset; }
    SettingsSwitch* waitSwitch() const { return m_wait; }
    ElidedLine* nameLine() const { return m_name; }
    ElidedLine* subtitleLine() const { return m_subtitle; }
    ElidedLine* exampleLine() const { return m_example; }
    QWidget* openSection() const { return m_section; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeClosedLine();
    QWidget* makeOpenSection();
    void showFolder();
    void fillPresetMenu();
    void turnChevron();

    WatchFolder m_folder;
    QList<CustomPreset> m_customPresets;
    DefaultsStore& m_store;
    Write m_write;
    std::function<void()> m_onRemove;
    bool m_open = false;

    SettingsSwitch* m_enabled = nullptr;
    ElidedLine* m_name = nullptr;
    ElidedLine* m_subtitle = nullptr;
    SymbolButton* m_disclosure = nullptr;
    SymbolButton* m_remove = nullptr;
    QWidget* m_section = nullptr;
    QComboBox* m_afterwards = nullptr;
    QComboBox* m_preset = nullptr;
    SettingsSwitch* m_wait = nullptr;
    ElidedLine* m_example = nullptr;
    QVariantAnimation* m_turn = nullptr;
    QStringList m_presetTags; // the preset menu's entries as last filled, headings empty
};
