// The Settings window's General pane: Appearance (theme, system accent, text size, tooltips,
// accent), Keyboard, Trackpad (only where something plays a click under the fingers), On drop
// (the preset the batch starts with next launch, the drop animation), Performance (pictures
// compressed at once) and Updates (only with an updater). Every control reads its key as the
// key's consumer does and writes it at once; the effects (the look, the text size, the tips, the
// engine's pool) come from those consumers. Main thread.
#pragma once

#include <QWidget>

class DefaultsStore;
class PrefsPane;
class QWidget;
class SettingsWindow;

namespace GeneralPane {

// Adds the groups to `pane` over `window`'s store, presets, keyboard state and updater.
void fill(SettingsWindow& window, PrefsPane& pane);

}

// "Text size" beside its segments: the segments keep their whole width, trailing in the control
// column and reaching left into the label column, since five percentages do not fit 186 (299
// wide at 100 %, 341 at 125 %, 466 at 200 %). When they would reach the label, they go on a line
// of their own under it, trailing, and the row grows by that line.
class TextSizeRow : public QWidget {
    Q_OBJECT

public:
    TextSizeRow(QWidget* row, QWidget* segments, DefaultsStore& store, QWidget* parent = nullptr);

    QWidget* segments() const { return m_segments; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    bool segmentsBelow() const;

    QWidget* m_row;
    QWidget* m_segments;
    DefaultsStore& m_store;
};
