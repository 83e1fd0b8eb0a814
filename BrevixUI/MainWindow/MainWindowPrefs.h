#pragma once
// The main window's six view preferences, read from the store the window is given: the queue as
// grid or list ("layout"), the grid's columns ("sheetDensity"), the list's row size
// ("rowDensity"), the labels and the big saving number over the pictures ("showsOverlays",
// "showsHeroNumber") and the drop animation ("dropMotion"). A stored value that names no case
// reads as the default: grid, "auto", "compact", true, true, tiles.
//
// The two densities are kept as their stored names ("auto", "two", "three", "four"; "compact",
// "medium", "large") until the grid and the list bring their own types.

#include "BrevixUI/AppModel/MainWindowLayout.h"
#include "BrevixUI/Preferences/DropMotion.h"

#include <QObject>
#include <QString>

class DefaultsStore;

struct MainWindowViewPrefs
{
    MainWindowLayout layout = MainWindowLayout::grid;
    QString sheetDensity = QStringLiteral("auto");
    QString rowDensity = QStringLiteral("compact");
    bool showsOverlays = true;
    bool showsHeroNumber = true;
    DropMotion dropMotion = DropMotion::tiles;

    bool operator==(const MainWindowViewPrefs&) const = default;

    static MainWindowViewPrefs read(const DefaultsStore& store);
};

namespace MainWindowLayouts {
QString storedName(MainWindowLayout layout); // "grid", "list"
}

// The preferences as the window sees them, with one change signal per preference, emitted only
// when what the window reads really changes (a stored value replaced by another that also reads
// as the default is no change). Main thread.
class MainWindowPreferences : public QObject
{
    Q_OBJECT

public:
    explicit MainWindowPreferences(DefaultsStore& store, QObject* parent = nullptr);

    const MainWindowViewPrefs& values() const { return m_values; }
    DefaultsStore& store() const { return m_store; }

    void setLayout(MainWindowLayout layout); // writes "layout"

signals:
    void layoutChanged();
    void sheetDensityChanged();
    void rowDensityChanged();
    void showsOverlaysChanged();
    void showsHeroNumberChanged();
    void dropMotionChanged();

private:
    void reread();

    DefaultsStore& m_store;
    MainWindowViewPrefs m_values;
};
