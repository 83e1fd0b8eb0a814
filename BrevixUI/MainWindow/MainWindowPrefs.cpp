/*
 * Reads the window's view preferences out of the defaults store, puts a default in place of
 * whatever does not fit, and turns store changes into one signal per preference. Writing goes to
 * the store alone: setLayout leaves m_values as it is, and the cached values follow when the
 * store's valueChanged leads to reread.
 */
#include "BrevixUI/MainWindow/MainWindowPrefs.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QStringList>

namespace {

// Stored text that is one of `names`, else the fallback; a number or a Boolean is no name.
QString storedName(const DefaultsStore& store, const QString& key, const QStringList& names, const QString& fallback)
{
    const QVariant value = store.value(key);
    // toString() would also turn a number into text, so the type is checked first. The match is
    // exact and case-sensitive: "List" gives the fallback.
    if (value.typeId() != QMetaType::QString || !names.contains(value.toString()))
        return fallback;
    return value.toString();
}

bool storedBool(const DefaultsStore& store, const QString& key)
{
    const QVariant value = store.value(key);
    // Anything but a real Boolean reads as true, even the number 0 or the text "false".
    return value.typeId() == QMetaType::Bool ? value.toBool() : true;
}

}

QString MainWindowLayouts::storedName(MainWindowLayout layout)
{
    return layout == MainWindowLayout::list ? QStringLiteral("list") : QStringLiteral("grid");
}

MainWindowViewPrefs MainWindowViewPrefs::read(const DefaultsStore& store)
{
    MainWindowViewPrefs prefs;
    const QString layout = storedName(store, DefaultsKeys::layout, {QStringLiteral("grid"), QStringLiteral("list")},
                                      QStringLiteral("grid"));
    prefs.layout = layout == QLatin1String("list") ? MainWindowLayout::list : MainWindowLayout::grid;
    // The fallback is the member's own initial value, still in place here, so the default is
    // written down once, in the struct.
    prefs.sheetDensity = storedName(store, DefaultsKeys::sheetDensity,
                                    {QStringLiteral("auto"), QStringLiteral("two"), QStringLiteral("three"),
                                     QStringLiteral("four")},
                                    prefs.sheetDensity);
    prefs.rowDensity = storedName(store, DefaultsKeys::rowDensity,
                                  {QStringLiteral("compact"), QStringLiteral("medium"), QStringLiteral("large")},
                                  prefs.rowDensity);
    prefs.showsOverlays = storedBool(store, DefaultsKeys::showsOverlays);
    prefs.showsHeroNumber = storedBool(store, DefaultsKeys::showsHeroNumber);
    prefs.dropMotion = DropMotions::stored(store);
    return prefs;
}

MainWindowPreferences::MainWindowPreferences(DefaultsStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_values(MainWindowViewPrefs::read(store))
{
    // The store is held by reference and must outlive this object. Keys outside the list cause no
    // reread, and with this object as context the connection ends when it is destroyed.
    connect(&store, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        static const QStringList keys{DefaultsKeys::layout,        DefaultsKeys::sheetDensity,
                                      DefaultsKeys::rowDensity,    DefaultsKeys::showsOverlays,
                                      DefaultsKeys::showsHeroNumber, DefaultsKeys::dropMotion};
        if (keys.contains(key))
            reread();
    });
}

void MainWindowPreferences::setLayout(MainWindowLayout layout)
{
    m_store.setString(DefaultsKeys::layout, MainWindowLayouts::storedName(layout));
}

void MainWindowPreferences::reread()
{
    // The old values are kept for comparison, and the new ones are all in place before the first
    // signal, so a slot that calls values() sees the complete new set.
    const MainWindowViewPrefs old = m_values;
    m_values = MainWindowViewPrefs::read(m_store);
    if (old.layout != m_values.layout)
        emit layoutChanged();
    if (old.sheetDensity != m_values.sheetDensity)
        emit sheetDensityChanged();
    if (old.rowDensity != m_values.rowDensity)
        emit rowDensityChanged();
    if (old.showsOverlays != m_values.showsOverlays)
        emit showsOverlaysChanged();
    if (old.showsHeroNumber != m_values.showsHeroNumber)
        emit showsHeroNumberChanged();
    if (old.dropMotion != m_values.dropMotion)
        emit dropMotionChanged();
}
