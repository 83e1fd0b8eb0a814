// The preset editor's footer on "panel": a 1 pt rule of "borderStrong" across the width, the
// 64 pt button row (32 at the sides, 8 apart): Duplicate, Export…, Import…, room, Cancel and
// Save preset (the success green, white words); under it, while there is one, the problem in
// 13 pt "dangerInk", at most two lines, 32 at the sides and 12 below. Every button says why it
// needs no hover label. The footer only shows; the window acts.
#pragma once

#include <QWidget>

#include <optional>

class DefaultsStore;
class PresetText;
class QPushButton;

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

    QPushButton* duplicateButton() const { return m_duplicate; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }
    QWidget* buttonRow() const { return m_row; }
    PresetText* problemLine() const { return m_problem; }

    void setProblem(const std::optional<QString>& problem);
    void setSaveEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintSaveButton();

    QWidget* m_row;
    QPushButton* m_duplicate;
    QPushButton* m_export;
    QPushButton* m_import;
    QPushButton* m_cancel;
    QPushButton* m_save;
    QWidget* m_problemBox;
    PresetText* m_problem;
};
