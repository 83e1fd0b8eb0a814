// One titled section of the preset editor's form: unless it is the first, a 1 pt rule of
// "borderStrong" with 24 above and 20 below; then the rail's titled group with the block's title,
// help and accessory, and the section's content.
#pragma once

#include "BrevixUI/ControlHelp/ControlHelp.h"

#include <QWidget>

#include <optional>

class DefaultsStore;
class RailGroup;

class PresetBlock : public QWidget {
    Q_OBJECT

public:
    static constexpr int ruleAbove = 24;
    static constexpr int ruleBelow = 20;
    static constexpr int ruleHeight = 1;

    // `accessory` and `content` are taken over (either may be none).
    PresetBlock(const QString& title, std::optional<ControlHelp> help, bool isFirst, QWidget* accessory,
                QWidget* content, DefaultsStore& store, QWidget* parent = nullptr);

    QWidget* rule() const { return m_rule; } // none for the first block
    RailGroup* group() const { return m_group; }

private:
    QWidget* m_rule = nullptr;
    RailGroup* m_group;
};
