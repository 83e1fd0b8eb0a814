#include "BrevixUI/SettingsWindow/Panes/FilesPane.h"

#include "BrevixUI/RailControls/RailGhostButton.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Preferences/DropPrefs.h"
#include "BrevixUI/Preferences/SaveLocation.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/SettingsParts/PrefsGroup.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsPlan.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/SettingsParts/PrefsText.h"
#include "BrevixUI/SettingsRail/MenuEntryText.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixCore/Json/StoredNames.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"
#include "DesignKit/ViewPattern/FieldEcho.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/SecurityScope/ScopedAccess.h"
#include "Platform/SecurityScope/SecurityScope.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace FilesPane {

QString folderName(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? trimmed : trimmed.mid(slash + 1);
    return name.isEmpty() ? trimmed : name;
}

FolderRowPlan folderRow(const QString& storedPath)
{
    if (storedPath.isEmpty())
        return {QString(), QStringLiteral("Choose…"), noFolderHelp};
    return {folderName(storedPath), QStringLiteral("Change…"), storedPath};
}

std::optional<QString> affixAfter(const QString& storedNaming, const QString& picked, const QString& affix)
{
    const std::optional<NamingRule::Style> from = fromStoredName<NamingRule::Style>(storedNaming);
    const std::optional<NamingRule::Style> to = fromStoredName<NamingRule::Style>(picked);
    if (!from || !to)
        return std::nullopt;
    if (affix.isEmpty() || affix == NamingRule::defaultAffix(*from))
        return NamingRule::defaultAffix(*to);
    return affix;
}

void setNaming(DefaultsStore& store, const QString& picked)
{
    DesignKit::requireMainThread("FilesPane::setNaming");
    const QString stored = store.stringValue(DefaultsKeys::naming).value_or(QString());
    const std::optional<NamingRule::Style> style = fromStoredName<NamingRule::Style>(picked);
    const std::optional<QString> affix =
        affixAfter(stored, picked, store.stringValue(DefaultsKeys::suffix).value_or(QString()));
    if (style && affix) {
        NamingRule rule;
        rule.style = *style;
        rule.affix = *affix;
        DropPrefs::setNaming(store, rule);
        return;
    }
    store.setString(DefaultsKeys::naming, picked);
}

void storeFixedFolder(DefaultsStore& store, const QString& path)
{
    store.setString(DefaultsKeys::saveLocationPath, path);
    if (const std::optional<QByteArray> bookmark = SecurityScope::bookmark(path))
        store.setData(DefaultsKeys::saveLocationBookmark, *bookmark);
    else
        store.remove(DefaultsKeys::saveLocationBookmark);
    store.setString(DefaultsKeys::saveLocationMode, QStringLiteral("fixed"));
}

std::optional<QString> resolve(DefaultsStore& store, const RecentDestinations::Entry& entry)
{
    if (entry.bookmark) {
        if (const std::optional<SecurityScope::Resolved> resolved = SecurityScope::resolve(*entry.bookmark)) {
            if (resolved->isStale) {
                QList<RecentDestinations::Entry> entries =
                    RecentDestinations::decode(store.dataValue(RecentDestinations::key).value_or(QByteArray()));
                for (RecentDestinations::Entry& stored : entries)
                    if (stored == entry)
                        stored.bookmark = SecurityScope::bookmark(resolved->path);
                RecentDestinations::save(entries, store);
            }
            return resolved->path;
        }
    }
    // Something, of any kind, still at the path: what it is now is the save flow's business.
    if (!entry.path.isEmpty() && (QFileInfo::exists(entry.path) || QFileInfo(entry.path).isSymLink()))
        return entry.path;
    return std::nullopt;
}

bool useRecentFolder(DefaultsStore& store, const RecentDestinations::Entry& entry)
{
    DesignKit::requireMainThread("FilesPane::useRecentFolder");
    const std::optional<QString> folder = resolve(store, entry);
    if (!folder)
        return false;
    ScopedAccess access;
    access.begin(*folder);
    storeFixedFolder(store, *folder);
    access.endAll();
    return true;
}

namespace {

// A folder's name at 13, on one line, cut in the middle to the width it is given.
class FolderNameLabel : public QWidget {
public:
    FolderNameLabel(const QString& name, double width, DefaultsStore& store)
        : m_name(MenuEntryText::oneLine(name)), m_width(width)
    {
        setObjectName(QStringLiteral("settings.files.folderName"));
        AppFont::apply(this, folderNameSize, store);
        setAccessibleName(m_name);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QString shown() const { return fontMetrics().elidedText(m_name, Qt::ElideMiddle, int(m_width)); }
    QSize sizeHint() const override
    {
        return {std::min(int(m_width), fontMetrics().horizontalAdvance(m_name) + 1), fontMetrics().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(DesignEnvironment::values(this).colors()(QStringLiteral("text1")));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown());
    }

private:
    QString m_name;
    double m_width;
};

QWidget* hStack(const QList<QWidget*>& children)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(controlSpacing));
    layout->setAlignment(Qt::AlignVCenter);
    for (QWidget* child : children)
        layout->addWidget(child, 0, Qt::AlignVCenter);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box->setFixedSize(box->sizeHint().boundedTo(QSize(int(PrefsMetrics::rowWidth), 1000)));
    return box;
}

QWidget* folderControl(SettingsWindow& window)
{
    DefaultsStore& store = window.store();
    const FolderRowPlan plan = folderRow(store.stringValue(DefaultsKeys::saveLocationPath).value_or(QString()));
    auto* button = new RailGhostButton(plan.button, {}, store);
    button->setObjectName(QStringLiteral("settings.files.chooseFolder"));
    QObject::connect(button, &QAbstractButton::clicked, &window, [&window] { window.chooseFixedFolder(); });
    QList<QWidget*> children;
    if (!plan.name.isEmpty()) {
        const double room = PrefsMetrics::rowWidth - controlSpacing - button->sizeHint().width();
        children.append(new FolderNameLabel(plan.name, std::max(0.0, room), store));
    }
    children.append(button);
    return hStack(children);
}

QWidget* recentControl(SettingsWindow& window)
{
    DefaultsStore& store = window.store();
    const QList<RecentDestinations::Entry> entries = window.recentFolders();
    auto* button = new RailPopUpButton(QStringLiteral("Recent folders"), store);
    button->setObjectName(QStringLiteral("settings.files.recentFolders"));
    auto* menu = new QMenu;
    for (const RecentDestinations::Entry& entry : entries) {
        QAction* item = menu->addAction(MenuEntryText::forMenu(folderName(entry.path), *menu));
        QObject::connect(item, &QAction::triggered, &window,
                         [&store, entry] { FilesPane::useRecentFolder(store, entry); });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(QStringLiteral("Clear menu"));
    QObject::connect(clear, &QAction::triggered, &window, [&window] { window.clearRecentFolders(); });
    button->setMenu(menu);
    // The newest folder's name; the button stays within the row and cuts the name with "…".
    button->setTitle(MenuEntryText::oneLine(folderName(entries.first().path)));
    button->setFixedWidth(std::min(button->sizeHint().width(), int(PrefsMetrics::rowWidth)));
    return hStack({button});
}

// Rows of a group that come and go with a preference, after the group's fixed first row. They are
// rebuilt together, in order, so that they keep their places; the old ones are deleted later, as
// the click that led here may still be running in one of them.
class RebuiltRows : public QObject {
protected:
    explicit RebuiltRows(PrefsGroup& group) : QObject(&group), m_group(group) {}

    void clear()
    {
        for (QPointer<QWidget>& row : m_rows)
            if (row) {
                row->hide();
                row->deleteLater();
            }
        m_rows.clear();
    }

    void add(PrefsRow* row)
    {
        row->setObjectName(QStringLiteral("settings.files.row.") + row->label());
        m_group.addContent(row);
        m_rows.append(row);
    }

private:
    PrefsGroup& m_group;
    QList<QPointer<QWidget>> m_rows;
};

// The rows of "Save to" after "When saving", rebuilt whenever what they show or its text size
// changes.
class SaveToRows : public RebuiltRows {
public:
    SaveToRows(SettingsWindow& window, PrefsGroup& group) : RebuiltRows(group), m_window(window)
    {
        DefaultsStore& store = window.store();
        store.observe(DefaultsKeys::saveLocationMode, this, [this] { rebuild(); });
        store.observe(DefaultsKeys::saveLocationPath, this, [this] { rebuild(); });
        connect(&window, &SettingsWindow::recentFoldersChanged, this, [this] { rebuild(); });
        // The folder's name is measured for the text size it was made at.
        TextScale::follow(this, store, [this] { rebuild(); });
        rebuild();
    }

private:
    void rebuild()
    {
        clear();
        DefaultsStore& store = m_window.store();
        if (SaveLocation::mode(store) == SaveLocation::Mode::fixed) {
            const FolderRowPlan plan =
                folderRow(store.stringValue(DefaultsKeys::saveLocationPath).value_or(QString()));
            add(new PrefsRow(QStringLiteral("Folder"), ControlHelp(plan.help), folderControl(m_window), store));
        }
        if (!m_window.recentFolders().isEmpty())
            add(new PrefsRow(QStringLiteral("Recent folders"), std::nullopt, recentControl(m_window), store));
    }

    SettingsWindow& m_window;
};

// The affix row and "If the name is taken" after "New files": the affix row comes and goes
// with "naming", and the last row must stay last.
class NameRows : public RebuiltRows {
public:
    NameRows(DefaultsStore& store, PrefsGroup& group) : RebuiltRows(group), m_store(store)
    {
        store.observe(DefaultsKeys::naming, this, [this] { rebuild(); });
        // The affix field widens with the text.
        TextScale::follow(this, store, [this] { rebuild(); });
        store.observe(DefaultsKeys::suffix, this, [this] {
            if (m_field)
                FieldEcho::setText(m_field->editor(), m_store.stringValue(DefaultsKeys::suffix).value_or(QString()));
        });
        rebuild();
    }

private:
    void rebuild()
    {
        clear();
        m_field = nullptr;
        // No stored style reads as suffix naming, as the recipe defaults read it.
        const QString style = m_store.stringValue(DefaultsKeys::naming).value_or(QStringLiteral("suffix"));
        if (style == QLatin1String("suffix") || style == QLatin1String("prefix")) {
            const QString label = style == QLatin1String("suffix") ? QStringLiteral("Suffix") : QStringLiteral("Prefix");
            DefaultsStore& store = m_store;
            m_field = new RailField(label, QString(),
                                    {[&store] { return store.stringValue(DefaultsKeys::suffix).value_or(QString()); },
                                     [&store](const QString& text) { store.setString(DefaultsKeys::suffix, text); }},
                                    affixWidth * TextScale::factor(store), store);
            m_field->setObjectName(QStringLiteral("settings.files.affix"));
            m_field->textDidChange();
            add(new PrefsRow(label, std::nullopt, m_field, m_store));
        }
        add(new PrefsRow(QStringLiteral("If the name is taken"),
                         ControlHelp(QStringLiteral("Adds a number, so nothing is ever written over"),
                                     QStringLiteral("Nothing is ever written over: “hero-shot (2).jpg”, then "
                                                    "“hero-shot (3).jpg”. Your originals are never touched."),
                                     QStringLiteral("your-files")),
                         new PrefsFact(QStringLiteral("Adds a number"), m_store), m_store));
    }

    DefaultsStore& m_store;
    QPointer<RailField> m_field;
};

} // namespace

void fill(SettingsWindow& window, PrefsPane& pane)
{
    DefaultsStore& store = window.store();

    auto* saveTo = new PrefsGroup(QStringLiteral("Save to"), false, store);
    auto* mode = new RailSegmented<QString>(
        QStringLiteral("When saving"),
        {{QStringLiteral("ask"), QStringLiteral("Ask me"),
          QStringLiteral("A save panel opens each time, starting where you were last")},
         {QStringLiteral("fixed"), QStringLiteral("Same folder"),
          QStringLiteral("Every batch lands in one folder you choose below")}},
        {[&store] { return store.stringValue(DefaultsKeys::saveLocationMode).value_or(QStringLiteral("ask")); },
         [&store](const QString& value) { store.setString(DefaultsKeys::saveLocationMode, value); }},
        true, QStringLiteral("controlRest"), false, store);
    store.observe(DefaultsKeys::saveLocationMode, mode, [mode] { mode->selectionDidChange(); });
    saveTo->addContent(new PrefsRow(QStringLiteral("When saving"), std::nullopt, mode, store));
    new SaveToRows(window, *saveTo);
    pane.addContent(saveTo);

    auto* folders = new PrefsGroup(QStringLiteral("Dropped folders"), true, store);
    for (const auto& [label, key] : {std::pair{QStringLiteral("Look inside subfolders"), QString(DefaultsKeys::lookInsideSubfolders)},
                                     std::pair{QStringLiteral("Keep the folder structure"), QString(DefaultsKeys::keepFolderStructure)}})
        folders->addContent(new PrefsRow(label, std::nullopt, window.boolSwitch(label, key, true), store));
    pane.addContent(folders);

    auto* name = new PrefsGroup(QStringLiteral("Name"), true, store);
    auto* naming = new RailSegmented<QString>(
        QStringLiteral("New files"),
        {{QStringLiteral("original"), QStringLiteral("Original"), QStringLiteral("Keeps the name")},
         {QStringLiteral("suffix"), QStringLiteral("+ Suffix"), QStringLiteral("Adds text to the end")},
         {QStringLiteral("prefix"), QStringLiteral("+ Prefix"), QStringLiteral("Adds text to the front")}},
        {[&store] { return store.stringValue(DefaultsKeys::naming).value_or(QStringLiteral("suffix")); },
         [&store](const QString& value) { FilesPane::setNaming(store, value); }},
        true, QStringLiteral("controlRest"), false, store);
    store.observe(DefaultsKeys::naming, naming, [naming] { naming->selectionDidChange(); });
    name->addContent(new PrefsRow(QStringLiteral("New files"),
                                  ControlHelp(QStringLiteral("How every saved copy is named"),
                                              QStringLiteral("How every saved copy is named"), QStringLiteral("names")),
                                  naming, store));
    new NameRows(store, *name);
    pane.addContent(name);
}

} // namespace FilesPane
