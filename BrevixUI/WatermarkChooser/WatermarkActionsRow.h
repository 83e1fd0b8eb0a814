// Edit, Duplicate and Delete beside the watermark pop-up, acting on the saved watermark it shows
// as picked; the whole row is disabled while none is (no mark, or a mark no saved one matches).
// Each icon is a 24 × 24 square: under the pointer (when enabled) it fills with "controlRest"
// over 0.12 s (at once with reduced motion) and its glyph turns "text1", or "dangerInk" for
// Delete; at rest the glyph is the surface's quiet ink. Edit and Delete are read at a glance and
// carry no hover words; Duplicate says "Duplicate".
#pragma once

#include "BrevixCore/Watermark/SavedWatermark.h"
#include "BrevixUI/SettingsRail/RailButtonBase.h"

#include <QWidget>

#include <functional>
#include <optional>

class WatermarkActionIcon : public RailButtonBase {
    Q_OBJECT
    Q_PROPERTY(double fillAmount READ fillAmount WRITE setFillAmount)

public:
    static constexpr double side = 24;
    static constexpr double glyphSize = 16;
    static constexpr double radius = 4;
    static constexpr int fadeMs = 120;
    static constexpr const char* glanceExemption = "a universal glyph a professional reads at a glance (owner, 2026-09-16)";

    WatermarkActionIcon(const QString& symbol, const QString& help, const QString& identifier, bool danger,
                        std::function<void()> action, DefaultsStore& store, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    bool danger() const { return m_danger; }
    // The hover look applies only to an enabled icon.
    bool showsHover() const { return isHovering() && isEnabled(); }
    QColor glyphColor() const;
    double fillAmount() const { return m_fill; }
    void setFillAmount(double amount);

    // 24, or the glyph with 4 clear around it when larger text makes the glyph larger.
    double boxSide() const;
    QSize sizeHint() const override { return {int(boxSide()), int(boxSide())}; }

protected:
    void hoverDidChange() override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followState();

    QString m_symbol;
    bool m_danger;
    double m_fill = 0;
};

class WatermarkActionsRow : public QWidget {
    Q_OBJECT

public:
    using Act = std::function<void(const QUuid&)>;
    static constexpr int spacing = 4;
    static constexpr int spaceAbove = 8;

    WatermarkActionsRow(std::optional<SavedWatermark> picked, Act onEdit, Act onDuplicate, Act onDelete,
                        DefaultsStore& store, QWidget* parent = nullptr);

    void setPicked(std::optional<SavedWatermark> picked);
    const std::optional<SavedWatermark>& picked() const { return m_picked; }
    WatermarkActionIcon* editButton() const { return m_edit; }
    WatermarkActionIcon* duplicateButton() const { return m_duplicate; }
    WatermarkActionIcon* deleteButton() const { return m_delete; }

private:
    void act(const Act& what);

    std::optional<SavedWatermark> m_picked;
    Act m_onEdit;
    Act m_onDuplicate;
    Act m_onDelete;
    WatermarkActionIcon* m_edit;
    WatermarkActionIcon* m_duplicate;
    WatermarkActionIcon* m_delete;
};
