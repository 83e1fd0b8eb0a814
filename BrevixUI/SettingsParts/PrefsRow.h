// One setting: the label (15, "text1") at the leading edge of a 277-wide column, its ⓘ button 6
// after it when the row has help; the control flush right in a 186-wide column 24 further on. The
// row is 487 wide and 32 high until larger text needs more: a long label wraps, and a control
// wider than its column reaches left or takes a line under the label (PrefsPlan says how). The
// control carries no hover words of its own (the row says its name beside it). A row may have no
// control: it then only labels a wider control placed under it.
#pragma once

#include "BrevixUI/ControlHelp/ControlHelp.h"
#include "BrevixUI/SettingsParts/PrefsPlan.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class DefaultsStore;
class InfoButton;

class PrefsRow : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* controlExemption = "the row draws this control's name in words beside it";

    // The row becomes the control's parent.
    PrefsRow(const QString& label, std::optional<ControlHelp> help, QWidget* control, DefaultsStore& store,
             QWidget* parent = nullptr);

    const QString& label() const { return m_label; }
    InfoButton* infoButton() const { return m_info; }
    QWidget* control() const { return m_control; }
    PrefsRowPlan plan() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    QString m_label;
    DefaultsStore& m_store;
    InfoButton* m_info = nullptr;
    QPointer<QWidget> m_control;
};
