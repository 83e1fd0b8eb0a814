// The user's own presets as wrapping pills. A click on a pill asks to select its preset; the
// pill under the pointer (the selected one too) shows a small delete button whose click asks to
// delete and never selects; the context menu (also Menu or Shift+F10 on the keyboard pill)
// offers "Edit…" and "Delete". The pills only report: the owner applies, edits and deletes, and
// asks for any confirmation itself. Pills are told apart by id, so two presets with one name are
// two pills. The reports run on the main thread only.
#pragma once

#include "BrevixUI/RailControls/PresetPillsPlan.h"
#include "BrevixUI/SettingsRail/RailChoiceControl.h"

#include <functional>

class QMenu;

class CustomPresetPills : public RailChoiceControl {
    Q_OBJECT

public:
    using Report = std::function<void(const CustomPreset&)>;
    static constexpr const char* deleteExemption = "a universal glyph a professional reads at a glance (owner, 2026-09-16)";

    CustomPresetPills(const QList<CustomPreset>& presets, std::optional<QString> selectedID, Report onSelect,
                      Report onDelete, Report onEdit, DefaultsStore& store, QWidget* parent = nullptr);

    void setPresets(const QList<CustomPreset>& presets, std::optional<QString> selectedID);
    const QList<CustomPreset>& presets() const { return m_presets; }
    std::optional<QString> hoveringID() const;

    PresetPillsPlan plan() const { return planFor(width()); }
    PresetPillsPlan planFor(double width) const;
    std::optional<int> selectedIndex() const override;

    // The pill's menu, as its context menu shows it; the caller owns it.
    QMenu* menuFor(int index);

    QStringList choiceActions(int index) const override;
    void doChoiceAction(int index, const QString& action) override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QList<QRectF> choiceRects() const override;
    QString exemption() const override { return QStringLiteral("the pill shows its preset's name"); }
    QList<PaintedRegion> extraRegions() const override;
    void hoverDidChange() override;
    void writeChoice(int index) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static QStringList namesOf(const QList<CustomPreset>& presets);
    int deleteButtonAt(QPointF point) const;
    void report(const Report& what, int index);
    void showMenu(int index, QPoint globalPosition);

    QList<CustomPreset> m_presets;
    std::optional<QString> m_selectedID;
    Report m_onSelect;
    Report m_onDelete;
    Report m_onEdit;
    int m_deletePressed = -1;
};
