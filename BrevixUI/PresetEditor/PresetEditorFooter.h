// The preset editor's footer on "panel": a 1 pt rule of "borderStrong" across the width, the
// 64 pt button row (32 at the sides, 8 apart): Duplicate, Export…, Import…, room, Cancel and
// Save preset (filled in the success green, its words in whichever of black and white reads
// better, at least 4.5 : 1; the others are the quiet outlined buttons); under it, while there is one, the problem in
// 13 pt "dangerInk", at most two lines, 32 at the sides and 12 below. Every button says why it
// needs no hover label. The footer only shows; the window acts.
#pragma once

#include <QWidget>

#include <optional>

class DefaultsStore;
class PresetText;
class FilledButton;
class RailGhostButton;

class PresetEditorFooter : public QWidget {
    Q_OBJECT

public:
    static constexpr int ruleHeight = 1;
    static constexpr int rowHeight = 64;
    static constexpr int sidePadding = 32;
    static constexpr int buttonSpacing = 8;
    static constexpr int problemBelow = 12;
    static constexpr int problemMaxLines = 2;

    static inline const QString duplicateTitle = QStringLiteral("Duplicate");
    static inline const QString exportTitle = QStringLiteral("Export…");
    static inline const QString importTitle = QStringLiteral("Import…");
    static inline const QString cancelTitle = QStringLiteral("Cancel");
    static inline const QString saveTitle = QStringLiteral("Save preset");

    explicit PresetEditorFooter(DefaultsStore& store, QWidget* parent = nullptr);

    RailGhostButton* duplicateButton() const { return m_duplicate; }
    RailGhostButton* exportButton() const { return m_export; }
    RailGhostButton* importButton() const { return m_import; }
    RailGhostButton* cancelButton() const { return m_cancel; }
    FilledButton* saveButton() const { return m_save; }
    QWidget* buttonRow() const { return m_row; }
    PresetText* problemLine() const { return m_problem; }

    void setProblem(const std::optional<QString>& problem);
    void setSaveEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_row;
    RailGhostButton* m_duplicate;
    RailGhostButton* m_export;
    RailGhostButton* m_import;
    RailGhostButton* m_cancel;
    FilledButton* m_save;
    QWidget* m_problemBox;
    PresetText* m_problem;
};
