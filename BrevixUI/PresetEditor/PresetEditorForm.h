// The preset editor's form in its window's column: the Name section (the "Preset name" field),
// the sections of PresetEditorSections (outputs, format and quality, size, file name), and the
// Metadata section (three check boxes, then the Advanced disclosure with chroma subsampling,
// colour handling, PNG colours, sharpening and effort). Every control writes straight into the
// window's state; the controls are made once and shown again when that state changes (an import,
// a duplicate), never echoing into the field being typed in. Main thread.
#pragma once

#include <QObject>
#include <QList>

#include <functional>

class AdvancedDisclosure;
class DefaultsStore;
class MetaCheckRow;
class PresetEditorSections;
class PresetEditorWindow;
class QComboBox;
class QWidget;
class RailField;
class SettingsSwitch;

class PresetEditorForm : public QObject {
    Q_OBJECT

public:
    static inline const QString sharpenDetail =
        QStringLiteral("Brings back the detail that shrinking softens. About 10 % slower.");

    // Builds the sections into the window's column; a child of the window.
    PresetEditorForm(PresetEditorWindow& window, DefaultsStore& store);

    RailField* nameField() const { return m_name; }
    PresetEditorSections* sections() const { return m_sections; }
    const QList<MetaCheckRow*>& metadataChecks() const { return m_checks; }
    AdvancedDisclosure* advanced() const { return m_advanced; }
    QWidget* advancedRows() const { return m_advancedRows; }
    QComboBox* chromaPicker() const { return m_chroma; }
    QComboBox* colourPicker() const { return m_colour; }
    QComboBox* effortPicker() const { return m_effort; }
    SettingsSwitch* pngColoursSwitch() const { return m_pngColours; }
    SettingsSwitch* sharpenSwitch() const { return m_sharpen; }

private:
    QWidget* nameSection();
    QWidget* metadataSection();
    QComboBox* picker(const QString& name, const QStringList& options, std::function<int()> index,
                      std::function<void(int)> choose);
    // Shows the window's state in every control.
    void refresh();

    PresetEditorWindow& m_window;
    DefaultsStore& m_store;
    RailField* m_name = nullptr;
    PresetEditorSections* m_sections = nullptr;
    QList<MetaCheckRow*> m_checks;
    AdvancedDisclosure* m_advanced = nullptr;
    QWidget* m_advancedRows = nullptr;
    QComboBox* m_chroma = nullptr;
    QComboBox* m_colour = nullptr;
    QComboBox* m_effort = nullptr;
    SettingsSwitch* m_pngColours = nullptr;
    SettingsSwitch* m_sharpen = nullptr;
    QList<std::function<void()>> m_shows;
};
