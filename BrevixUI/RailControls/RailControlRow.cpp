#include "BrevixUI/RailControls/RailControlRow.h"

#include "BrevixUI/ControlHelp/InfoButton.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// The dot of a picture's own value: a circle in the accent's ink.
class OwnValueMark : public QWidget {
public:
    explicit OwnValueMark(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(RailRowName::markSide, RailRowName::markSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignEnvironment::values(this).colors().accent());
        painter.drawEllipse(QRectF(rect()));
    }
};

// The name speaks as one element: its words (and the own-value suffix); the dot and the words
// are not reached on their own.
class RowNameAccessible : public QAccessibleWidget {
public:
    explicit RowNameAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

}

RailRowName::RailRowName(const QString& label, bool marked, DefaultsStore& store, QWidget* parent) : QWidget(parent)
{
    ControlAccessibility::add("RailRowName", [](QObject* object) -> QAccessibleInterface* {
        return new RowNameAccessible(static_cast<QWidget*>(object));
    });
    setAccessibleName(marked ? label + QString::fromUtf8(ownSuffix) : label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    if (marked) {
        m_mark = new OwnValueMark(this);
        row->addWidget(m_mark, 0, Qt::AlignVCenter);
    }
    m_text = new RailTextLine(label, {RailControlRow::labelSize}, RailTextLine::Ink::text1, store, this);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    // The name is the system's own few words; when the row is short of room the owner's value
    // gives way first (it shrinks, then shortens), not the name.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_text->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

RailControlRow::RailControlRow(const QString& label, std::optional<ControlHelp> help, bool marked, QWidget* trailing,
                               DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_trailing(trailing)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_name = new RailRowName(label, marked, store, this);
    if (help)
        m_info = new InfoButton(label, *help, std::nullopt, store, this);
    if (m_trailing) {
        Tip::attach(m_trailing, TipContent::exempt(QString::fromLatin1(trailingExemption)), store);
        // Taken over as a layout would: shown with the row unless its owner hid it.
        const bool hidden = m_trailing->testAttribute(Qt::WA_WState_ExplicitShowHide) && m_trailing->isHidden();
        m_trailing->setParent(this);
        m_trailing->setVisible(!hidden);
    }
    relayout();
}

RailControlRow::Lines RailControlRow::linesFor(int width) const
{
    Lines lines;
    lines.nameLine = std::max(rowHeight, m_name->sizeHint().height());
    int lead = m_name->sizeHint().width();
    if (m_info)
        lead += spacing + m_info->sizeHint().width();
    lines.height = lines.nameLine;
    if (!m_trailing || m_trailing->isHidden())
        return lines;
    const QSize control = m_trailing->sizeHint();
    lines.wrapped = lead + spacing + control.width() > width;
    if (lines.wrapped)
        lines.height += std::max(control.height(), m_trailing->minimumSizeHint().height());
    else
        lines.nameLine = std::max(lines.nameLine, control.height());
    lines.height = std::max(lines.height, lines.nameLine);
    return lines;
}

QSize RailControlRow::sizeHint() const
{
    int lead = m_name->sizeHint().width();
    if (m_info)
        lead += spacing + m_info->sizeHint().width();
    if (m_trailing && !m_trailing->isHidden())
        lead += spacing + m_trailing->sizeHint().width();
    return {lead, linesFor(std::max(width(), lead)).height};
}

QSize RailControlRow::minimumSizeHint() const
{
    return {0, linesFor(width()).height};
}

int RailControlRow::heightForWidth(int width) const
{
    return linesFor(width).height;
}

void RailControlRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool RailControlRow::event(QEvent* event)
{
    // A child's size changed (a longer value, a new text size).
    if (event->type() == QEvent::LayoutRequest && m_name)
        relayout();
    return QWidget::event(event);
}

void RailControlRow::relayout()
{
    const Lines lines = linesFor(width());
    m_wrapped = lines.wrapped;
    const auto centredIn = [](int top, int line, QSize size) { return top + (line - size.height()) / 2; };
    const QSize name = m_name->sizeHint();
    m_name->setGeometry(0, centredIn(0, lines.nameLine, name), std::min(name.width(), width()), name.height());
    int x = m_name->geometry().right() + 1;
    if (m_info) {
        const QSize info = m_info->sizeHint();
        m_info->setGeometry(x + spacing, centredIn(0, lines.nameLine, info), info.width(), info.height());
    }
    if (m_trailing) {
        const QSize control = m_trailing->sizeHint();
        const int w = std::min(control.width(), width());
        if (lines.wrapped) {
            const int line = lines.height - lines.nameLine;
            m_trailing->setGeometry(width() - w, lines.nameLine + centredIn(0, line, control), w, control.height());
        } else {
            m_trailing->setGeometry(width() - w, centredIn(0, lines.nameLine, control), w, control.height());
        }
    }
    // The height follows the width the owner's layout gives (heightForWidth for layouts that ask
    // it, a fixed height for those that do not).
    if (height() != lines.height || minimumHeight() != lines.height)
        setFixedHeight(lines.height);
}
