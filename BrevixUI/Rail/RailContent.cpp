/*
 * Lays out the settings rail: a column of groups above a foot with the main button. Signals from
 * the model and the defaults store ask for a sync, and requests made before it runs are folded
 * into one. A sync gathers plain facts, lets RailContentPlan turn them into an ordered list of
 * elements, and matches that list by id against the widgets already there, keeping, making or
 * deleting them. Changes that concern only the main button take a shorter way through syncFoot(),
 * which a full sync also runs at its end. The work belongs on the main thread, and the model and
 * the store must outlive the rail.
 */
#include "BrevixUI/Rail/RailContent.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Look/FocusScroll.h"
#include "BrevixUI/Look/OverlayScrollBar.h"
#include "BrevixUI/Rail/FormatQualityGroups.h"
#include "BrevixUI/Rail/FileNameSection.h"
#include "BrevixUI/Rail/OutputsSection.h"
#include "BrevixUI/Rail/PresetSection.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/RailScopeSwitch.h"
#include "BrevixUI/Rail/SizeSection.h"
#include "BrevixUI/Rail/WatermarkSection.h"
#include "BrevixUI/RailControls/RailControlRow.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "BrevixUI/RailControls/RailRule.h"
#include "BrevixUI/SettingsRail/RailFoot.h"
#include "BrevixUI/SettingsRail/SaveButton.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/Rail/RailSource.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {


ControlHelp watermarkHelp()
{
    return ControlHelp(QStringLiteral("The grid hides a corner mark; open a picture to see it"),
                       QStringLiteral("The grid zooms into each picture to fill its square, so a corner mark would be "
                                      "cut off and is left out there; a mark spread Across shows everywhere. Open a "
                                      "picture to see it exactly where the file gets it."),
                       QStringLiteral("watermark"));
}

ControlHelp outputsHelp()
{
    return ControlHelp(QStringLiteral("A full-size copy, a web copy and a thumbnail, in one pass"),
                       QStringLiteral("Deliver several files from every picture: a full-size copy, a web copy, a "
                                      "thumbnail, in one pass."),
                       QStringLiteral("several-files-from-one-picture"));
}

std::optional<ControlHelp> helpOf(RailGroupHelp help)
{
    // Each value is named and there is no default label, so a compiler can warn when a new kind of
    // help is added and not handled here.
    switch (help) {
    case RailGroupHelp::watermark:
        return watermarkHelp();
    case RailGroupHelp::outputs:
        return outputsHelp();
    case RailGroupHelp::none:
        break;
    }
    return std::nullopt;
}

// Without a scroll view the column keeps its natural height from the top and is cut at the foot,
// rather than squeezing its groups or pushing the foot down.
class ColumnHolder : public QWidget {
public:
    ColumnHolder(QWidget* column, QWidget* parent) : QWidget(parent), m_column(column)
    {
        column->setParent(this);
        // Ignored makes the layout disregard the height in sizeHint(), so a tall column cannot
        // force the window to grow.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        // The holder has no layout of its own, so it must watch for the request the column
        // receives when its contents change size; otherwise the column would keep its old height
        // until the next resize.
        column->installEventFilter(this);
    }

    QSize sizeHint() const override { return m_column->sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            place();
        // The event is passed on, because the column's own layout needs it as well.
        return false;
    }

private:
    // Wrapping rows (the preset pills) are as tall as the width leaves them.
    int neededHeight(int width) const
    {
        return m_column->hasHeightForWidth() ? m_column->heightForWidth(width) : m_column->sizeHint().height();
    }

    // With 600 available and 900 needed the column is 900 high and its last 300 are clipped by the
    // holder. With 400 needed it is stretched to 600, and the stretch at its end takes up the
    // other 200.
    void place() { m_column->setGeometry(0, 0, width(), std::max(height(), neededHeight(width()))); }

    QWidget* m_column;
};

}

RailContent::RailContent(AppModel& model, DefaultsStore& store, bool interactive,
                         std::optional<MainWindowLayout> layoutOverride, QWidget* parent)
    : QWidget(parent), m_model(model), m_store(store), m_layoutOverride(layoutOverride)
{
    MainThread::require(railSource);
    setObjectName(QStringLiteral("rail"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("rail.column"));
    m_stack = new QVBoxLayout(m_column);
    m_stack->setContentsMargins(RailContentPlan::sidePadding, RailContentPlan::topPadding, RailContentPlan::sidePadding,
                                RailContentPlan::bottomPadding);
    m_stack->setSpacing(0);
    // Takes the spare height so the groups stay at the top. syncNow() adds a new one whenever it
    // fills the column again.
    m_stack->addStretch(1);
    if (interactive) {
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        // No Tab stop of its own (nothing would show it has the keys): Tab goes to its controls.
        m_scroll->setFocusPolicy(Qt::NoFocus);
        // The column follows the viewport's width, so its rows wrap or shrink to fit; with the
        // horizontal bar switched off there would be no bar to reach anything wider.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidget(m_column);
        // The same thin bar as the grid and the strips, laid over the column's trailing padding.
        OverlayScrollBar::overScrollArea(m_scroll, QStringLiteral("panel"))->setObjectName(QStringLiteral("rail.scrollBar"));
        // Keyboard only, the control Tab moves to is scrolled wholly into view.
        FocusScroll::follow(m_scroll);
        // The rail's own "panel" shows through: the scroll area would fill both with its palette.
        m_scroll->viewport()->setAutoFillBackground(false);
        m_column->setAutoFillBackground(false);
        outer->addWidget(m_scroll, 1);
    } else {
        auto* holder = new ColumnHolder(m_column, this);
        outer->addWidget(holder, 1);
    }

    // Made with an empty title and not working; the sync at the end of this constructor gives it
    // its real state.
    m_foot = new RailFoot(
        false, QString(), std::nullopt,
        [this] {
            MainThread::require(railSource);
            m_model.saving().performPrimaryAction();
        },
        [this] {
            MainThread::require(railSource);
            // The outcome comes back as a new snapshot; nothing waits for it here.
            std::ignore = m_model.pictures().cancelCompression();
        },
        store, this);
    m_foot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    outer->addWidget(m_foot);

    // One user action can set off several of these signals; scheduleSync() turns them into a
    // single redraw.
    const auto later = [this] { scheduleSync(); };
    // While a batch runs, its snapshots come for every picture read, started and finished: the
    // rail follows them a few times a second; the one that ends the run shows at once.
    new SnapshotPace(model, this, later);
    connect(&model, &AppModel::settingsChanged, this, later);
    connect(&model.outputRows(), &AppModelOutputRows::selectedOutputIDChanged, this, later);
    connect(&model, &AppModel::railScopeChanged, this, later);
    connect(&model, &AppModel::previewItemIDChanged, this, later);
    connect(&model, &AppModel::croppingItemIDChanged, this, later);
    connect(&model.ownSettings(), &AppModelOwnSettings::heldOwnSettingsChanged, this, later);
    // The main button acts on the ticked pictures the queue shows: its title follows the ticks,
    // the search and the filter without redrawing the groups.
    const auto syncFoot = [this] { scheduleFootSync(); };
    connect(&model, &AppModel::selectionChanged, this, syncFoot);
    for (auto changed : {&AppModelQueue::searchTextChanged, &AppModelQueue::searchFilterChanged})
        connect(&model.queue(), changed, this, syncFoot);
    store.observe(DefaultsKeys::layout, this, later);
    // Changes only: the value found when the rail first shows is already the engine's.
    store.observe(DefaultsKeys::compressOnDrop, this, [this] { storedOnDropChanged(); });
    // Run directly rather than scheduled, so the rail has its groups as soon as it is constructed.
    // It has to come after the foot is made, because a sync ends by updating it.
    syncNow();
}

RailContentFacts RailContent::facts(const AppModel& model, const DefaultsStore& store,
                                    const std::optional<MainWindowLayout>& layoutOverride)
{
    RailContentFacts facts;
    facts.pictureCount = int(model.snapshot().items.size());
    facts.pictureScopeAvailable = model.ownSettings().pictureScopeAvailable();
    facts.scope = model.railScope();
    const std::optional<BatchItem> picture = model.ownSettings().focusedPicture();
    if (picture)
        facts.fileName = picture->fileName;
    const QVariant storedLayout = store.value(DefaultsKeys::layout);
    // The override wins over the stored layout. A stored value that is not a string is treated as
    // if nothing were stored, and fromStored() settles what that means.
    facts.layout = layoutOverride ? *layoutOverride
                                  : MainWindowLayouts::fromStored(storedLayout.typeId() == QMetaType::QString
                                                                      ? std::optional<QString>(storedLayout.toString())
                                                                      : std::nullopt);
    // Holds for the batch; it is replaced below when the picture's groups show and the picture's
    // settings are known.
    facts.editedFormat = OutputRows::selected(model.outputRows().selectedOutputID(), model.settings()).format;
    // The plan is asked with the facts gathered so far, so a fact it bases this answer on must be
    // filled in above this line.
    if (RailContentPlan::showsPictureGroups(facts)) {
        const std::optional<CompressionSettings> inEffect = model.ownSettings().pictureScopeSettings();
        // Needs both the picture and its settings in effect; with either one gone the plan is told
        // that no picture was found.
        facts.pictureFound = picture && inEffect;
        if (inEffect)
            facts.editedFormat = inEffect->format;
        // A shape of the picture's own counts as well as its own settings, so either one is
        // enough.
        facts.pictureHasOwnSettings =
                picture && (!model.ownSettings().focusedOwnSettings().isEmpty() || picture->ownsShape);
    } else {
        using Field = PictureSettings::Field;
        // The counts are gathered only when the picture's groups are not shown; otherwise they
        // stay at their defaults.
        facts.formatCount = model.ownSettings().ownSettingsSummary(QStringLiteral("format"), {Field::format}, false);
        facts.sizeCount = model.ownSettings().ownSettingsSummary(QStringLiteral("size"), {Field::maxLongEdge}, true);
    }
    return facts;
}

QWidget* RailContent::element(const QString& id) const
{
    // An unknown id gives an empty QPointer and so null, and so does a widget that has been
    // destroyed elsewhere. Callers must test the result.
    return m_widgets.value(id).data();
}

QList<QWidget*> RailContent::columnWidgets() const
{
    QList<QWidget*> widgets;
    for (int i = 0; i < m_stack->count(); ++i) {
        // The stretch at the end is a layout item without a widget and is passed over.
        if (QWidget* widget = m_stack->itemAt(i)->widget())
            widgets.append(widget);
    }
    return widgets;
}

void RailContent::scheduleSync()
{
    MainThread::require(railSource);
    if (m_syncPending)
        return;
    m_syncPending = true;
    // With the rail as the context object, the call is dropped if the rail is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // A direct syncNow() in the meantime has cleared the flag, and this late call then has
        // nothing left to do.
        if (m_syncPending)
            syncNow();
    });
}

void RailContent::scheduleFootSync()
{
    MainThread::require(railSource);
    if (m_syncPending || m_footPending)
        return; // a whole redraw on its way does the foot too
    m_footPending = true;
    QTimer::singleShot(0, this, [this] {
        // A full sync that ran before this has updated the foot and cleared the flag, so the work
        // is not done twice.
        if (m_footPending)
            syncFoot();
    });
}

void RailContent::syncNow()
{
    MainThread::require(railSource);
    // Cleared before the work starts, so a change signalled while the column is being rebuilt
    // schedules another sync instead of being lost.
    m_syncPending = false;
    const QList<RailElement> next = RailContentPlan::elements(facts(m_model, m_store, m_layoutOverride));

    QHash<QString, QPointer<QWidget>> kept;
    bool made = false;
    for (const RailElement& element : next) {
        // Taking the widget out leaves in m_widgets only those the new list doesn't name. Going
        // from compression, size, outputs to compression, size leaves outputs behind, to be
        // deleted after the loop. This relies on an id appearing once in the list.
        QPointer<QWidget> widget = m_widgets.take(element.id);
        // A heading that changes its words (Quality and Effort) is made anew.
        if (widget && m_titles.value(element.id) != element.title) {
            delete widget.data();
            widget = nullptr;
        }
        if (!widget) {
            widget = make(element);
            made = true;
        } else
            refresh(widget, element);
        m_titles.insert(element.id, element.title);
        kept.insert(element.id, widget);
    }
    // Deleting a widget also removes its item from the column's layout, so the stack is left
    // without a dangling entry even when it is not filled again below.
    for (const QPointer<QWidget>& gone : std::as_const(m_widgets))
        delete gone.data();
    m_widgets = kept;

    // Compared by id alone, since changed lines or counts were already handled by refresh(). Lists
    // of different length are unequal, so a removed element also leads to a new layout.
    const bool sameOrder = std::equal(next.cbegin(), next.cend(), m_elements.cbegin(), m_elements.cend(),
                                      [](const RailElement& a, const RailElement& b) { return a.id == b.id; });
    if (made || !sameOrder) {
        // Keeps the widgets: only their places in the column change.
        while (m_stack->count() > 0)
            delete m_stack->takeAt(0);
        for (const RailElement& element : next)
            m_stack->addWidget(m_widgets.value(element.id));
        m_stack->addStretch(1);
    }
    // Stored only after the comparison above, which needs the previous list.
    m_elements = next;
    syncFoot();
}

QWidget* RailContent::make(const RailElement& element)
{
    switch (element.kind) {
    case RailElementKind::scopeSwitch: {
        // The element carries neither the picture count nor the file name, so the facts are
        // gathered again for the switch.
        const RailContentFacts now = facts(m_model, m_store, m_layoutOverride);
        auto* scope = new RailScopeSwitch(
            now.pictureCount, now.fileName, now.scope,
            [this](RailScope chosen) {
                MainThread::require(railSource);
                m_model.setRailScope(chosen);
            },
            m_store, m_column);
        scope->setObjectName(QStringLiteral("rail.scope"));
        return scope;
    }
    case RailElementKind::rule:
        return new RailRule(m_column);
    case RailElementKind::ownCount:
        return new RailOwnCount(element.line, m_store, m_column);
    case RailElementKind::useBatchSettings: {
        // The column's own spacing is 0, so the gap above the button is made by a wrapper whose
        // top margin holds the padding.
        auto* holder = new QWidget(m_column);
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, element.paddingAbove, 0, 0);
        stack->addWidget(new RailUseBatchSettings(
            [this] {
                MainThread::require(railSource);
                m_model.ownSettings().useBatchSettings();
            },
            m_store, holder));
        return holder;
    }
    case RailElementKind::group:
        break;
    }
    // The body has to exist first, because the heading's accessory is obtained from it; the group
    // then receives both.
    QWidget* body = groupBody(element);
    auto* group = new RailGroup(element.title, element.tagOverride, helpOf(element.help), presetAccessoryOf(body), body,
                                m_store, m_column);
    return group;
}

void RailContent::refresh(QWidget* widget, const RailElement& element)
{
    // Only the two kinds that show facts or the element's own line are given new values. Groups,
    // rules and the batch-settings button stay as they were made, so a group's body has to follow
    // the model by itself.
    if (element.kind == RailElementKind::scopeSwitch) {
        const RailContentFacts now = facts(m_model, m_store, m_layoutOverride);
        static_cast<RailScopeSwitch*>(widget)->setState(now.pictureCount, now.fileName, now.scope);
    } else if (element.kind == RailElementKind::ownCount) {
        static_cast<RailOwnCount*>(widget)->setLine(element.line);
    }
}

QWidget* RailContent::groupBody(const RailElement& element)
{
    if (element.id == QLatin1String("compression"))
        return compressionBody();
    if (element.id == QLatin1String("size") || element.id == QLatin1String("picture.size"))
        return new SizeSection(element.id == QLatin1String("size") ? SizeSection::Scope::batch
                                                                   : SizeSection::Scope::picture,
                               m_model, m_store);
    // This helper, like the preset and watermark one further down, answers null for an id it
    // doesn't know, which lets the search go on to the next candidate.
    if (QWidget* section = FormatQualityGroups::body(element.id, m_model, m_store, this))
        return section;
    if (element.id == QLatin1String("outputs"))
        return new OutputsSection(m_model, m_store);
    if (element.id == QLatin1String("filename"))
        return new FileNameSection(m_model, m_store);
    if (QWidget* body = makePresetOrWatermarkBody(element.id, m_model, m_store, [this](const QString& id) {
            // Looked up when a preset is opened, not when the group is built, so the handler may
            // be set later; until then the request does nothing.
            if (m_openPresetEditor)
                m_openPresetEditor(id);
        })) {
        // A watermark group made after setWatermarkEditorAvailable() was called starts with the
        // last value given there; groups that already exist are reached by that method.
        if (auto* watermark = qobject_cast<WatermarkSection*>(body))
            watermark->setEditorAvailable(m_watermarkEditorAvailable);
        return body;
    }
    // Where the group's controls go until they are built.
    auto* body = new RailTextLine(element.title + QStringLiteral(" settings"), {}, RailTextLine::Ink::quiet, m_store);
    body->setObjectName(QStringLiteral("rail.placeholder.") + element.id);
    return body;
}

QWidget* RailContent::compressionBody()
{
    // The switch writes to the store and nothing else. The observer set up in the constructor
    // picks the change up from there and passes it to the model, so a click and a change made
    // elsewhere take the same path.
    m_onDrop = new SettingsSwitch(QStringLiteral("On drop"), AppModelLaunchPrefs::compressOnDropPreference(m_store), [this](bool on) {
        MainThread::require(railSource);
        m_store.setBool(DefaultsKeys::compressOnDrop, on);
    });
    return new RailControlRow(QStringLiteral("On drop"), std::nullopt, false, m_onDrop, m_store);
}

void RailContent::setWatermarkEditorAvailable(bool available)
{
    // Remembered as well as passed on, because the watermark group may not exist now and may be
    // made by a later sync.
    m_watermarkEditorAvailable = available;
    for (WatermarkSection* section : findChildren<WatermarkSection*>())
        section->setEditorAvailable(available);
}

void RailContent::syncFoot()
{
    // Both the timer and a full sync come through here, so either one settles a pending request
    // for the foot.
    m_footPending = false;
    const AppModelSaving::PrimaryAction action = m_model.saving().primaryAction();
    m_foot->setSaveTitle(AppModelSaving::titleOf(action), AppModelSaving::spokenTitleOf(action));
    // Comes from the snapshot, so after a cancel the foot goes on showing work until a snapshot
    // reports that processing has ended.
    m_foot->setWorking(m_model.snapshot().isProcessing);
}

void RailContent::storedOnDropChanged()
{
    MainThread::require(railSource);
    // Read back from the store, so the switch and the model receive the same value whoever changed
    // it. The switch is skipped when its group has not been made.
    const bool on = AppModelLaunchPrefs::compressOnDropPreference(m_store);
    if (m_onDrop)
        m_onDrop->setOn(on);
    // Handed over on the next turn, like any task the rail starts; the model outlives the rail.
    AppModel* model = &m_model;
    // The model is the context object and the callback holds only the model and the value, so it
    // still runs correctly if the rail is destroyed before the next turn.
    QMetaObject::invokeMethod(
        model,
        [model, on] {
            MainThread::require(railSource);
            std::ignore = model->launchPreferences().pushCompressOnDrop(on);
        },
        Qt::QueuedConnection);
}

void RailContent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is looked up at each paint, so a repaint after a change of appearance is enough
    // to bring in the new one.
    painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
}
