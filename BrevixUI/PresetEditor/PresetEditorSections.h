// The middle sections of the preset editor's form: Outputs (only while the preset has extra
// outputs), Format and quality, Size and File name. Format, quality and size edit the selected
// output (the editing view), or the preset itself when it has no outputs; the rest edits the
// preset's own settings. The controls are the rail's, made once; `refresh` shows the window's
// state in them and keeps the output rows by id. Main thread.
#pragma once

#include "BrevixCore/Settings/CompressionSettings.h"

#include <QHash>
#include <QObject>

#include <functional>

class DefaultsStore;
class OutputRow;
class PresetEditorWindow;
class QAbstractButton;
class QVBoxLayout;
class QWidget;
class RailHint;
class RailSlider;
class RailValue;

class PresetEditorSections : public QObject {
    Q_OBJECT

public:
    static inline const QString exampleSource = QStringLiteral("/tmp/IMG_4021.png");
    static inline const QString exampleLeadIn = QStringLiteral("IMG_4021.png \u2192 ");
    static inline const QString watchWarning =
        QStringLiteral("This can leave a name unchanged, so a watch folder using it must save somewhere else.");
    static constexpr qint64 fitTarget = 1000000;

    PresetEditorSections(PresetEditorWindow& window, DefaultsStore& store, QObject* parent);

    QWidget* outputsSection() const { return m_outputs; }
    QWidget* formatSection() const { return m_format; }
    QWidget* sizeSection() const { return m_size; }
    QWidget* fileNameSection() const { return m_fileName; }

    // The settings the format, quality and size controls show: the selected output's.
    CompressionSettings editingView() const;
    // The same view of the settings the window opened with: where the sliders go home.
    CompressionSettings openedView() const;
    // Whether the watch-folder warning shows for the naming rule.
    static bool warnsAboutWatchFolders(const NamingRule& rule);

    const QList<OutputRow*> outputRows() const;
    QAbstractButton* addOutputButton() const { return m_addOutput; }
    RailSlider* qualitySlider() const { return m_quality; }
    RailSlider* longEdgeSlider() const { return m_longEdge; }
    RailValue* qualityValue() const { return m_qualityValue; }
    RailValue* targetValue() const { return m_targetValue; }
    QWidget* longEdgeBox() const { return m_longEdgeBox; }
    RailHint* exactSizeHint() const { return m_exactSize; }
    RailHint* example() const { return m_example; }
    RailHint* warning() const { return m_warning; }
    QWidget* affixBox() const { return m_affixBox; }
    QWidget* findReplaceBox() const { return m_findBox; }

    void refresh();

private:
    QWidget* buildOutputs();
    QWidget* buildFormat();
    QWidget* buildSize();
    QWidget* buildFileName();
    void editView(const std::function<void(CompressionSettings&)>& change);
    // A slider's double-click home: the field of the edited output as the window opened with it,
    // stored as it was, off the slider's own grid too.
    template<typename Value>
    void goHomeExactly(RailSlider* slider, Value CompressionSettings::*field);
    void editSettings(const std::function<void(CompressionSettings&)>& change);
    void refreshOutputs();

    PresetEditorWindow& m_window;
    DefaultsStore& m_store;
    QList<std::function<void()>> m_shows;

    QWidget* m_outputs = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QHash<QString, OutputRow*> m_rows;
    QAbstractButton* m_addOutput = nullptr;
    QWidget* m_format = nullptr;
    RailSlider* m_quality = nullptr;
    RailValue* m_qualityValue = nullptr;
    RailValue* m_targetValue = nullptr;
    QWidget* m_size = nullptr;
    QWidget* m_longEdgeBox = nullptr;
    RailSlider* m_longEdge = nullptr;
    RailHint* m_exactSize = nullptr;
    QWidget* m_fileName = nullptr;
    QWidget* m_affixBox = nullptr;
    QWidget* m_findBox = nullptr;
    RailHint* m_example = nullptr;
    RailHint* m_warning = nullptr;
};
