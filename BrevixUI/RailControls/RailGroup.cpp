/*
 * Builds a column of a heading row and the owner's content once, in the constructor, and
 * afterwards changes only the palette. The shorter constructor passes no accessory and delegates,
 * so both build the same way. inkContent() runs at the end of the build and again whenever the
 * EnvironmentWatcher signals a change, which keeps inherited text colours on the current theme.
 */
#include "BrevixUI/RailControls/RailGroup.h"

#include "BrevixUI/ControlHelp/InfoButton.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

RailGroup::RailGroup(const QString& title, std::optional<QString> tagOverride, std::optional<ControlHelp> help,
                     QWidget* accessory, QWidget* content, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_title(title), m_accessory(accessory), m_content(content)
{
    // The factory is keyed by the class name, and its static_cast relies on that name belonging to
    // a widget.
    ControlAccessibility::add("RailGroup", [](QObject* object) -> QAccessibleInterface* {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    });
    setAccessibleName(title);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_heading = new QWidget(this);
    ContractProbe::tag(m_heading, probeTag(title, tagOverride), title);
    auto* row = new QHBoxLayout(m_heading);
    row->setContentsMargins(0, 0, 0, headingGap);
    row->setSpacing(headingSpacing);
    // Upper-cased without the user's locale, as every language's title is the same words.
    m_headingText = new RailTextLine(title.toUpper(),
                                     {headingSize, Tokens::FontWeight::semibold, false, headingTracking},
                                     RailTextLine::Ink::quiet, store, m_heading);
    // The spoken name keeps the owner's spelling, since the text drawn is in capitals.
    m_headingText->setAccessibleName(title);
    row->addWidget(m_headingText, 0, Qt::AlignVCenter);
    if (help) {
        m_info = new InfoButton(title, *help, std::nullopt, store, m_heading);
        row->addWidget(m_info, 0, Qt::AlignVCenter);
    }
    // The stretch comes before the accessory, so it holds the title to the left and pushes the
    // accessory to the far edge.
    row->addStretch(1);
    // Adding to the layout makes the accessory a child of the heading, as the content below
    // becomes a child of the group, so Qt deletes both along with the group.
    if (m_accessory)
        row->addWidget(m_accessory, 0, Qt::AlignVCenter);
    column->addWidget(m_heading);
    if (m_content)
        column->addWidget(m_content);

    inkContent();
    connect(new EnvironmentWatcher(this), &EnvironmentWatcher::changed, this, [this] { inkContent(); });
}

RailGroup::RailGroup(const QString& title, std::optional<QString> tagOverride, std::optional<ControlHelp> help,
                     QWidget* content, DefaultsStore& store, QWidget* parent)
    : RailGroup(title, std::move(tagOverride), std::move(help), nullptr, content, store, parent)
{
}

QString RailGroup::probeTag(const QString& title, const std::optional<QString>& tagOverride)
{
    if (tagOverride)
        return *tagOverride;
    // "Text Size" becomes "rail.group.textsize". Tabs and no-break spaces stay in the tag, and an
    // override has already returned with neither prefix nor lower-casing.
    QString tag = title.toLower();
    tag.remove(QChar(0x20));
    return QStringLiteral("rail.group.") + tag;
}

void RailGroup::inkContent()
{
    // Stock widgets inside that set no colour of their own take "text1".
    const QColor text1 = DesignEnvironment::values(this).colors()(QStringLiteral("text1"));
    // Starts from the present palette, so the roles not named here keep their values.
    QPalette ink = palette();
    ink.setColor(QPalette::WindowText, text1);
    ink.setColor(QPalette::Text, text1);
    setPalette(ink);
}
