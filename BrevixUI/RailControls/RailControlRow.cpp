#include "BrevixUI/RailControls/RailControlRow.h"

#include "BrevixUI/ControlHelp/InfoButton.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QAccessibleWidget>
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
    setFixedHeight(rowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    m_name = new RailRowName(label, marked, store, this);
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    if (help) {
        m_info = new InfoButton(label, *help, std::nullopt, store, this);
        row->addWidget(m_info, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    if (m_trailing) {
        Tip::attach(m_trailing, TipContent::exempt(QString::fromLatin1(trailingExemption)), store);
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    }
}
