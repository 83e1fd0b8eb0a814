// The settings rail: the column of groups for the scope in force, with the scope switch above
// them while one picture can be edited on its own, and under the column the foot with the main
// button (Cancel while the engine works). It keeps no settings: it reads the app model and the
// preferences, and every press goes to the model. Redrawn at most once per event-loop turn after
// the model changes; widgets keep their place by element id, so focus and view state survive.
//
// The groups' own controls are filled in group by group; until then a group shows a quiet line
// where its controls go. The Compression group's On drop switch writes "compressOnDrop"; a later
// change of that preference, here or in the Settings window, is handed to the engine.
#pragma once

#include "BrevixUI/AppModel/MainWindowLayout.h"
#include "BrevixUI/Rail/RailContentPlan.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class DefaultsStore;
class QScrollArea;
class QVBoxLayout;
class RailFoot;

class RailContent : public QWidget {
    Q_OBJECT

public:
    RailContent(AppModel& model, DefaultsStore& store, bool interactive, std::optional<MainWindowLayout> layoutOverride,
                QWidget* parent = nullptr);

    // What the plan needs of the model and the preferences now.
    static RailContentFacts facts(const AppModel& model, const DefaultsStore& store,
                                  const std::optional<MainWindowLayout>& layoutOverride);

    const QList<RailElement>& elements() const { return m_elements; }
    // The widget shown for an element id, none when the element is not shown.
    QWidget* element(const QString& id) const;
    // The column's widgets top to bottom.
    QList<QWidget*> columnWidgets() const;
    QWidget* column() const { return m_column; }
    QScrollArea* scrollArea() const { return m_scroll; } // none when not interactive
    RailFoot* foot() const { return m_foot; }
    SettingsSwitch* onDropSwitch() const { return m_onDrop; }

    // Redraws at once instead of on the next turn (tests, proofs).
    void syncNow();

    // The preset-editor window for a user preset's id ("Edit…" on a preset pill); none opens nothing.
    void setPresetEditorOpener(std::function<void(const QString&)> open) { m_openPresetEditor = std::move(open); }
    // Whether the window has a watermark editor to open (it has unless told otherwise); without
    // one the Watermark groups' setup buttons are disabled with a tip.
    void setWatermarkEditorAvailable(bool available);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scheduleSync();
    void scheduleFootSync();
    QWidget* make(const RailElement& element);
    void refresh(QWidget* widget, const RailElement& element);
    QWidget* groupBody(const RailElement& element);
    QWidget* compressionBody();
    void syncFoot();
    void storedOnDropChanged();

    AppModel& m_model;
    DefaultsStore& m_store;
    std::optional<MainWindowLayout> m_layoutOverride;
    QWidget* m_column;
    QVBoxLayout* m_stack;
    QScrollArea* m_scroll = nullptr;
    RailFoot* m_foot;
    QPointer<SettingsSwitch> m_onDrop;
    QList<RailElement> m_elements;
    QHash<QString, QPointer<QWidget>> m_widgets;
    QHash<QString, QString> m_titles;
    bool m_syncPending = false;
    bool m_footPending = false;
    std::function<void(const QString&)> m_openPresetEditor;
    bool m_watermarkEditorAvailable = true;
};
