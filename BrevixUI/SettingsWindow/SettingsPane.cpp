/*
 * Holds one table row per pane and answers each lookup from it. Lookups by pane use the enum's
 * number as the table index, while fromRawValue searches the stored names, so the table must keep
 * the enum's order.
 */
#include "BrevixUI/SettingsWindow/SettingsPane.h"

namespace SettingsPanes {

namespace {

struct Entry
{
    SettingsPane pane;
    const char* raw;
    const char* title;
    const char* symbol;
};

constexpr Entry entries[] = {
    {SettingsPane::general, "general", "General", "gearshape"},
    {SettingsPane::files, "files", "Files & destination", "folder"},
    {SettingsPane::notifications, "notifications", "Notifications", "bell"},
    {SettingsPane::watch, "watch", "Automatic", "eye"},
    {SettingsPane::compression, "compression", "Compression", "slider.horizontal.3"},
};

const Entry& entry(SettingsPane pane)
{
    // For example, watch has the number 3 and reads the fourth row; a new pane needs its row at
    // the matching place.
    return entries[int(pane)];
}

}

const QList<SettingsPane>& all()
{
    static const QList<SettingsPane> panes = [] {
        QList<SettingsPane> list;
        for (const Entry& e : entries)
            list.append(e.pane);
        return list;
    }();
    return panes;
}

QString rawValue(SettingsPane pane)
{
    return QString::fromLatin1(entry(pane).raw);
}

QString title(SettingsPane pane)
{
    return QString::fromUtf8(entry(pane).title);
}

QString symbol(SettingsPane pane)
{
    return QString::fromLatin1(entry(pane).symbol);
}

std::optional<SettingsPane> fromRawValue(const QString& text)
{
    // The match is exact and case-sensitive: "files" finds its pane, "Files" finds none.
    for (const Entry& e : entries)
        if (text == QLatin1String(e.raw))
            return e.pane;
    return std::nullopt;
}

int indexOf(SettingsPane pane)
{
    return int(pane);
}

}
