// A row of the preset editor's form: its label (13, "text1") over its explanation (11, "text2",
// wrapping onto every line it needs), and the control at the right, 16 apart. At least 32 high,
// the content centred in that height, 12 above it. The control shows no hover label: the row
// draws its explanation.
#pragma once

#include <QWidget>

class DefaultsStore;
class PresetText;

class PresetRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 16;
    static constexpr int minimumHeight = 32;
    static constexpr int topGap = 12;
    static constexpr const char* exemption = "the row draws its own explanation under the label";

    // `control` is taken over.
    PresetRow(const QString& label, const QString& detail, QWidget* control, DefaultsStore& store,
              QWidget* parent = nullptr);

    PresetText* label() const { return m_label; }
    PresetText* detail() const { return m_detail; }
    QWidget* control() const { return m_control; }

private:
    PresetText* m_label;
    PresetText* m_detail;
    QWidget* m_control;
};
