/*
 * Stacks a rule and a titled group in a column without margins or spacing, so the distance between
 * two sections comes from the rule widget alone. That widget has a fixed height of 24 + 1 + 20 =
 * 45 and paints just the line inside it; the first block has none and starts with its group.
 */
#include "BrevixUI/PresetEditor/PresetBlock.h"

#include "BrevixUI/RailControls/RailGroup.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// The rule with its room: only the line is drawn, so the gaps stay 24 and 20 at every text scale.
class BlockRule : public QWidget {
public:
    explicit BlockRule(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(PresetBlock::ruleAbove + PresetBlock::ruleHeight + PresetBlock::ruleBelow);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, PresetBlock::ruleAbove, width(), PresetBlock::ruleHeight),
                         DesignEnvironment::values(this).colors()(QStringLiteral("borderStrong")));
    }
};

}

PresetBlock::PresetBlock(const QString& title, std::optional<ControlHelp> help, bool isFirst, QWidget* accessory,
                         QWidget* content, DefaultsStore& store, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!isFirst) {
        m_rule = new BlockRule(this);
        layout->addWidget(m_rule);
    }
    // The rule and the group both have this block as parent and are deleted with it. A null
    // accessory or content is passed on as it is.
    m_group = new RailGroup(title, std::nullopt, std::move(help), accessory, content, store, this);
    layout->addWidget(m_group);
}
