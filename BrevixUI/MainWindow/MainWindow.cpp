#include "BrevixUI/MainWindow/MainWindow.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/MainWindow/DropMotionSlot.h"
#include "BrevixUI/MainWindow/DropTarget.h"
#include "BrevixUI/MainWindow/MainWindowHandlers.h"
#include "BrevixUI/MainWindow/MainWindowKeys.h"
#include "BrevixUI/MainWindow/MainWindowStage.h"
#include "BrevixUI/MainWindow/NoticeMotions.h"
#include "BrevixUI/MainWindow/UndoNoticeTimer.h"
#include "BrevixUI/Look/KeyboardHome.h"
#include "BrevixUI/Look/TextKeysFirst.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/PaintBands.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"
#include "Platform/Undo/UndoManager.h"

#include <QAbstractAnimation>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A region that only paints one colour token (the rule, the window's canvas).
class TokenFill : public QWidget
{
public:
    TokenFill(QString token, QWidget* parent) : QWidget(parent), m_token(std::move(token)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The rule's token is see-through, so the fill is blended row by row: in one piece, the
        // window's height of rows would go to the toolkit's pool and the window would wait for it.
        PaintBands::draw(painter, rect(), PaintBands::imageRows,
                         [&] { painter.fillRect(rect(), DesignEnvironment::values(this).colors()(m_token)); });
    }

private:
    QString m_token;
};

// The thin line under the stage while the batch is worked on: the settled share in the brand
// colour over the "well".
class ProgressLine : public QWidget
{
public:
    explicit ProgressLine(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("slot.workLine"));
        setFixedHeight(MainWindow::progressLineHeight);
    }
    void setFraction(double fraction)
    {
        fraction = std::clamp(fraction, 0.0, 1.0);
        if (fraction == m_fraction)
            return;
        m_fraction = fraction;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemedColor colors = DesignEnvironment::values(this).colors();
        QPainter painter(this);
        painter.fillRect(rect(), colors(QStringLiteral("well")));
        painter.fillRect(QRectF(0, 0, width() * m_fraction, height()), colors.brand());
    }

private:
    double m_fraction = 0;
};

// Every slot the caller left empty takes its placeholder.
MainWindowSlots completed(MainWindowSlots regions)
{
    const MainWindowSlots fallback = MainWindowSlots::placeholders();
    const auto fill = [](auto& slot, const auto& standIn) {
        if (!slot)
            slot = standIn;
    };
    fill(regions.topBar, fallback.topBar);
    fill(regions.rail, fallback.rail);
    fill(regions.deck, fallback.deck);
    fill(regions.filmstrip, fallback.filmstrip);
    fill(regions.watermarkEditor, fallback.watermarkEditor);
    fill(regions.stageContent, fallback.stageContent);
    fill(regions.troubleBanner, fallback.troubleBanner);
    fill(regions.failBlock, fallback.failBlock);
    fill(regions.undoFlyout, fallback.undoFlyout);
    fill(regions.failBlockPicture, fallback.failBlockPicture);
    fill(regions.appIcon, fallback.appIcon);
    fill(regions.dropMotionScene, fallback.dropMotionScene);
    return regions;
}

}

MainWindow::MainWindow(AppModel& model, DefaultsStore& store, bool interactive,
                       std::shared_ptr<ImageFileChooser> chooser, MainWindowSlots regions, QWidget* parent)
    : QWidget(parent), m_model(model), m_store(store), m_interactive(interactive), m_chooser(std::move(chooser)),
      m_regions(completed(std::move(regions))), m_addFiles([&model](const QList<QUrl>& files) { model.pictures().add(files); }),
      m_prefs(new MainWindowPreferences(store, this)), m_thumbnails(new ThumbnailCache(this)),
      m_undoTimer(new UndoNoticeTimer(model, this)), m_refresh(new PlanRefresh(this, [this] { apply(); })),
      m_layout(m_prefs->values().layout), m_hasSelection(!model.selection().isEmpty()),
      m_searchIsFocused(model.searchFocused())
{
    setObjectName(QStringLiteral("mainWindowView"));
    build();

    const auto request = [this] { m_refresh->request(); };
    for (auto changed : {&AppModel::croppingItemIDChanged, &AppModel::previewItemIDChanged, &AppModel::troubleChanged})
        connect(&model, changed, this, request);
    connect(&model.undoing(), &AppModelUndo::flyoutChanged, this, request);
    // A running batch's snapshots move the progress line and little else here: they are followed
    // at the pace of the views over the batch. The one that brings the first picture, or takes
    // the last away, changes the stage and is shown at once.
    auto* pace = new SnapshotPace(model, this, request);
    connect(&model, &AppModel::snapshotChanged, this, [this, pace] {
        const bool showsEmpty = m_shownStage == StageContent::dropTarget;
        if (m_model.snapshot().items.isEmpty() != showsEmpty)
            pace->now();
    });
    connect(&model, &AppModel::editingWatermarkChanged, this, request);
    connect(m_prefs, &MainWindowPreferences::layoutChanged, this, request);
    connect(m_prefs, &MainWindowPreferences::dropMotionChanged, this, request);
    connect(&model, &AppModel::openPanelRequestsChanged, this, [this] {
        if (isOnScreen())
            answerOpenPanelRequest();
    });
    connect(&model, &AppModel::searchFocusedChanged, this, [this] {
        const bool focused = m_model.searchFocused();
        if (focused == m_searchIsFocused)
            return;
        m_searchIsFocused = focused;
        emit searchIsFocusedChanged(focused);
    });
    connect(m_stage, &MainWindowStage::targetedChanged, this, &MainWindow::setDropTargeted);
    connect(m_stage, &MainWindowStage::dropped, this, [this](const QList<QUrl>& files) {
        // A rename still open ends as leaving its field does, before the files come in; the
        // keyboard then belongs to the batch they join.
        if (m_home)
            emit m_home->leaving();
        m_addFiles(files);
        if (m_home)
            m_home->returnToBatchSoon();
    });
    connect(m_stage, &MainWindowStage::dropRefused, this, [this] {
        m_model.post(QStringLiteral("The dropped files couldn’t be read. Drag them in again."));
    });
    ControlEnvironment::follow(this);
    if (interactive) {
        m_keys = new SelectionEscape(this);
        m_home = new KeyboardHome(this, [this] { return keyboardHomeView(); });
        connect(m_prefs, &MainWindowPreferences::layoutChanged, this, &MainWindow::layoutPreferenceChanged);
        connect(&model, &AppModel::selectionChanged, this, &MainWindow::selectionChanged);
    }
    apply();
}

MainWindow::~MainWindow() = default;

void MainWindow::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_mainPage = new QWidget(this);
    outer->addWidget(m_mainPage);

    auto* page = new QVBoxLayout(m_mainPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_topBar = m_regions.topBar(m_mainPage);
    page->addWidget(m_topBar);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    page->addLayout(row, 1);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    row->addLayout(column, 1);
    m_stage = new MainWindowStage(m_mainPage);
    column->addWidget(m_stage, 1);
    m_progressLine = m_regions.workLine ? m_regions.workLine(m_mainPage) : new ProgressLine(m_mainPage);
    column->addWidget(m_progressLine);
    m_deck = m_regions.deck(m_mainPage);
    column->addWidget(m_deck);
    m_filmstrip = m_regions.filmstrip(m_mainPage);
    column->addWidget(m_filmstrip);

    m_rule = new TokenFill(QStringLiteral("borderStrong"), m_mainPage);
    m_rule->setFixedWidth(ruleWidth);
    row->addWidget(m_rule);
    m_rail = m_regions.rail(m_mainPage);
    row->addWidget(m_rail);
    const auto fitRail = [this] {
        m_rail->setFixedWidth(BrevixTokens::Metrics::railWidthAt(TextScale::percent(m_store)));
    };
    fitRail();
    TextScale::follow(m_rail, m_store, fitRail);
}

QWidget* MainWindow::keyboardHomeView() const
{
    QWidget* content = m_stage->content();
    if (!content || !m_mainPage->isVisible() || !m_shownStage)
        return nullptr;
    // The grid, the crop stage and the split preview sit under the hero; the view itself takes the
    // keyboard.
    switch (*m_shownStage) {
    case StageContent::grid:
        return content->findChild<QWidget*>(QStringLiteral("contactSheet"));
    case StageContent::heroOverCrop:
        return content->findChild<QWidget*>(QStringLiteral("crop.stage"));
    case StageContent::heroOverPreview:
        return content->findChild<QWidget*>(QStringLiteral("split.stage"));
    case StageContent::list:
        return content;
    case StageContent::dropTarget:
    case StageContent::watermarkEditor:
        return nullptr;
    }
    return nullptr;
}

DropTarget* MainWindow::dropTarget() const
{
    return qobject_cast<DropTarget*>(m_stage->content());
}

void MainWindow::refreshNow()
{
    m_refresh->request();
    m_refresh->flush();
}

void MainWindow::apply()
{
    if (m_keys)
        m_keys->update(mainWindowKeys(
            m_model, {[this] { return m_prefs->values().layout == MainWindowLayout::list; },
                      [this] { return m_renaming; }, [this](bool renaming) { setRenaming(renaming); },
                      [this] { barActions().done(); }}));
    const MainWindowPlan plan = planMainWindow(
        mainWindowInputs(m_model, m_prefs->values().layout, m_dropTargeted, m_regions.failBlockPicture(m_model)));
    m_plan = plan;

    const bool editing = plan.stage == StageContent::watermarkEditor;
    if (editing && !m_watermarkEditor) {
        m_watermarkEditor = m_regions.watermarkEditor(this);
        layout()->addWidget(m_watermarkEditor);
    } else if (!editing && m_watermarkEditor) {
        // Closing the editor gives back the main layout as it was.
        delete m_watermarkEditor;
    }
    m_mainPage->setVisible(!editing);
    if (editing)
        return;

    m_topBar->setVisible(plan.showsTopBar);
    m_deck->setVisible(plan.showsDeck);
    m_filmstrip->setVisible(plan.showsFilmstrip);
    m_rule->setVisible(plan.showsRule);
    m_rail->setVisible(plan.showsRail);
    m_progressLine->setVisible(plan.progress.has_value());
    if (plan.progress) {
        if (auto* own = dynamic_cast<ProgressLine*>(m_progressLine))
            own->setFraction(*plan.progress);
        else
            m_progressLine->setProperty("fraction", *plan.progress);
    }
    applyStage(plan);
    applyNotices(plan);
}

void MainWindow::applyStage(const MainWindowPlan& plan)
{
    // A picture's stage that opens or closes, or content that goes with the keyboard in it, gives
    // the keyboard to the view that comes (the picture's stage, or the batch view), unless the
    // picture opened while a text field is being typed in.
    const QWidget* focus = window()->focusWidget();
    const bool wasPicture = m_shownStage == StageContent::heroOverCrop || m_shownStage == StageContent::heroOverPreview;
    const bool opensPicture = m_shownStage != plan.stage && plan.pictureOpen() && !TextKeysFirst::isEditableText(focus);
    const bool keyboardHome = wasPicture || opensPicture
        || (focus && m_stage->content() && m_stage->content()->isAncestorOf(focus));
    if (plan.stage == StageContent::dropTarget) {
        if (m_shownStage != StageContent::dropTarget) {
            auto* target = new DropTarget([this] { presentImporter(); }, m_store);
            target->setIcon(m_regions.appIcon());
            target->setMotionScene(m_regions.dropMotionScene(target));
            m_stage->setContent(target);
        }
        DropTarget* target = dropTarget();
        target->setMotion(m_prefs->values().dropMotion);
        target->setTargeted(m_dropTargeted);
    } else if (m_shownStage != plan.stage) {
        // Opened or closed from a bar: the old content gives way on the chrome's spring, over
        // the new content and under the notices.
        QAbstractAnimation* givingWay = nullptr;
        if (m_springNext && isVisible() && m_stage->content())
            givingWay = ViewTransition::leave(m_stage->content(), NoticeMotions::stageContent(),
                                              DesignEnvironment::values(this));
        m_stage->setContent(m_regions.stageContent(plan.stage, m_stage));
        if (auto* layer = givingWay ? qobject_cast<QWidget*>(givingWay->parent()) : nullptr) {
            layer->raise();
            for (QWidget* notice : {m_stage->dropHighlight(), m_stage->troubleBanner(), m_stage->failBlock(),
                                    m_stage->undoNotice()})
                if (notice)
                    notice->raise();
        }
    }
    const bool changed = m_shownStage != plan.stage;
    m_shownStage = plan.stage;
    m_springNext = false;
    if (changed && m_home)
        m_home->batchViewChanged(keyboardHome);
}

void MainWindow::applyNotices(const MainWindowPlan& plan)
{
    // Notices come in with their motion only on screen: a proof draws them where they end.
    const EnvironmentValues env = DesignEnvironment::values(this);
    const bool moves = isVisible();

    if (plan.showsDropHighlight != bool(m_stage->dropHighlight()))
        m_stage->setDropHighlight(plan.showsDropHighlight ? new DropHighlight : nullptr);

    // A notice that comes or goes moves; one that only changes its text is replaced in place.
    const std::optional<Trouble>& trouble = m_model.trouble();
    if (!plan.troubleBanner) {
        if (moves && m_stage->troubleBanner())
            ViewTransition::leave(m_stage->troubleBanner(), NoticeMotions::troubleBanner(), env);
        m_stage->setTroubleBanner(nullptr, BannerPlacement::bottomTrailing);
    } else if (m_shownTrouble != trouble || !m_stage->troubleBanner()) {
        const bool arrives = !m_stage->troubleBanner();
        QWidget* banner = m_regions.troubleBanner(
            *trouble, [this](Trouble::Action action) { troubleAction(action); },
            [this] { m_model.setTrouble(std::nullopt); }, m_stage);
        m_stage->setTroubleBanner(banner, *plan.troubleBanner);
        if (moves && arrives)
            ViewTransition::enter(banner, NoticeMotions::troubleBanner(), env);
    } else {
        m_stage->setBannerPlacement(*plan.troubleBanner);
    }
    m_shownTrouble = plan.troubleBanner ? trouble : std::nullopt;

    // The block speaks of one picture and its buttons act on that picture alone.
    const std::optional<BatchItem> failed = plan.failBlockPicture ? m_model.item(*plan.failBlockPicture) : std::nullopt;
    const std::optional<ItemTrouble> itemTrouble = failed ? AppModelPictures::troubleOf(*failed) : std::nullopt;
    if (!itemTrouble)
        m_stage->setFailBlock(nullptr);
    else if (m_shownItemTrouble != itemTrouble || m_shownFailBlockPicture != failed->id || !m_stage->failBlock())
        m_stage->setFailBlock(m_regions.failBlock(
            *itemTrouble, [this, id = failed->id](Trouble::Action action) { m_model.pictures().performBlockAction(action, id); },
            m_stage));
    m_shownItemTrouble = itemTrouble;
    m_shownFailBlockPicture = failed ? std::optional<int>(failed->id) : std::nullopt;

    const std::optional<QString> flyout = plan.showsUndoNotice ? m_model.undoing().flyout() : std::nullopt;
    if (!flyout) {
        if (moves && m_stage->undoNotice())
            ViewTransition::leave(m_stage->undoNotice(), NoticeMotions::undoNotice(), env);
        m_stage->setUndoNotice(nullptr);
    } else if (m_shownFlyout != flyout || !m_stage->undoNotice()) {
        const bool arrives = !m_stage->undoNotice();
        QWidget* notice = m_regions.undoFlyout(*flyout, m_stage);
        m_stage->setUndoNotice(notice);
        if (moves && arrives)
            ViewTransition::enter(notice, NoticeMotions::undoNotice(), env);
    }
    m_shownFlyout = flyout;
}

void MainWindow::troubleAction(Trouble::Action action)
{
    m_model.saving().performTroubleAction(action);
}

bool MainWindow::reducesMotion() const
{
    return DesignEnvironment::values(this).reduceMotion;
}

Stage::BarActions MainWindow::barActions()
{
    Stage::BarActions actions;
    actions.model = &m_model;
    const QPointer<MainWindow> self(this);
    actions.reducesMotion = [self] { return self && self->reducesMotion(); };
    actions.animate = [self](const Stage::Spring&, const std::function<void()>& change) {
        if (self)
            self->m_springNext = true;
        change();
    };
    return actions;
}

void MainWindow::setWindowUndoManager(std::shared_ptr<UndoManager> manager)
{
    if (manager == m_windowUndoManager)
        return;
    m_windowUndoManager = std::move(manager);
    if (isOnScreen())
        adoptUndoManager();
}

void MainWindow::adoptUndoManager()
{
    MainWindowHandlers::adoptUndoManager(m_model, m_windowUndoManager);
}

bool MainWindow::searchIsFocused(QWidget* inside)
{
    const MainWindow* window = enclosing(inside);
    return window && window->searchIsFocused();
}

void MainWindow::setDropTargeted(bool targeted)
{
    if (targeted == m_dropTargeted)
        return;
    m_dropTargeted = targeted;
    // The invitation's hover look and the highlight follow the drag at once.
    refreshNow();
}

void MainWindow::presentImporter()
{
    if (m_importerShown || !m_chooser)
        return;
    m_importerShown = true;
    QPointer<MainWindow> self(this);
    const QList<QUrl> files = m_chooser->chooseImages(this);
    if (!self)
        return;
    m_importerShown = false;
    if (!files.isEmpty())
        m_addFiles(files);
}

void MainWindow::setRenaming(bool renaming)
{
    if (renaming == m_renaming)
        return;
    m_renaming = renaming;
    emit renamingChanged(renaming);
}

void MainWindow::cancelWatermarkEditing()
{
    MainWindowHandlers::cancelWatermarkEditing(m_model);
}

MainWindow* MainWindow::enclosing(QWidget* widget)
{
    for (QWidget* at = widget; at; at = at->parentWidget())
        if (auto* window = qobject_cast<MainWindow*>(at))
            return window;
    return nullptr;
}

void MainWindow::layoutPreferenceChanged()
{
    const MainWindowLayout layout = m_prefs->values().layout;
    if (layout == m_layout)
        return;
    m_layout = layout;
    bool renaming = m_renaming;
    MainWindowHandlers::layoutChanged(m_model, layout, renaming);
    setRenaming(renaming);
}

void MainWindow::selectionChanged()
{
    const bool hasSelection = !m_model.selection().isEmpty();
    if (hasSelection == m_hasSelection)
        return;
    m_hasSelection = hasSelection;
    bool renaming = m_renaming;
    MainWindowHandlers::selectionPresenceChanged(hasSelection, renaming);
    setRenaming(renaming);
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // Only clicks no inner view took reach here: the bare canvas. A field lets go of the
    // keyboard, which goes home to the batch where there is one.
    if (!m_home || !m_home->returnToBatch())
        MainWindowHandlers::backgroundClicked(this);
    QWidget::mousePressEvent(event);
}

void MainWindow::answerOpenPanelRequest()
{
    if (m_model.answerOpenPanelRequest())
        presentImporter();
}

bool MainWindow::isOnScreen() const
{
    return isVisible() && !window()->isMinimized();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The model's grid flag follows the layout the window shows (written only when it differs).
    m_model.selecting().setLayoutIsGrid(m_prefs->values().layout == MainWindowLayout::grid);
    MainWindowHandlers::handOpenSettings(m_model, m_openSettings);
    adoptUndoManager();
    // A request made while no window was on screen is answered once the window is shown.
    QTimer::singleShot(0, this, [this] {
        if (isOnScreen())
            answerOpenPanelRequest();
    });
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Taken off screen (not merely minimised): the one-line notice goes with it.
    if (!event->spontaneous())
        m_model.setNotice(std::nullopt);
}

void MainWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("canvas")));
}

void MainWindow::focusInEvent(QFocusEvent*)
{
}

void MainWindow::focusOutEvent(QFocusEvent*)
{
}
