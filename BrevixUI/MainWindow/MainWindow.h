#pragma once
// The view of the application's batch window, over the one app model. From the top: the top bar,
// then a row on the "canvas" colour holding the main column (the stage, the progress line while
// the batch is worked on, the deck and, in the grid layout, the filmstrip), a 1-wide
// "borderStrong" rule and the 300-wide rail. While a watermark is edited its editor fills the
// window alone. MainWindowPlan decides what shows; this widget places the regions, fills them
// from its slots (MainWindowSlots), and routes drops and picked files to the model.
//
// The stage takes dragged local files: the drop invitation while the batch is empty, the drop
// highlight over a batch with pictures; a drop hands the files to the model's add in one call.
// The window owns the file chooser that the invitation's button and the model's open-panel
// requests open, its six view preferences, one thumbnail cache for its life, and the undo
// notice's wait. Trouble actions go to the model's trouble action. Each time it comes on screen
// it hands the model its undo manager (and again when that changes) and its Settings opener.
// Views inside read whether the search field has the keyboard through searchIsFocused(). Where the
// keyboard goes after a panel, a drop, an opened or a closed picture is its KeyboardHome's rule.
// Main thread.

#include "BrevixUI/MainWindow/ImageFileChooser.h"
#include "BrevixUI/MainWindow/MainWindowPlan.h"
#include "BrevixUI/MainWindow/MainWindowPrefs.h"
#include "BrevixUI/MainWindow/MainWindowSlots.h"
#include "BrevixUI/Stage/StageActions.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class DefaultsStore;
class DropTarget;
class KeyboardHome;
class MainWindowStage;
class PlanRefresh;
class SelectionEscape;
class ThumbnailCache;
class UndoManager;
class UndoNoticeTimer;

class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int railWidth = 300; // at 100 %; wider with larger text (Metrics::railWidthAt)
    static constexpr int ruleWidth = 1;
    static constexpr int progressLineHeight = 3;

    using AddFiles = std::function<void(const QList<QUrl>& files)>;

    // `store` holds the view preferences (the application's, or a throw-away one for proofs and
    // tests). With `interactive` false the window is drawn for a proof.
    MainWindow(AppModel& model, DefaultsStore& store, bool interactive, std::shared_ptr<ImageFileChooser> chooser,
               MainWindowSlots regions = MainWindowSlots::placeholders(), QWidget* parent = nullptr);
    ~MainWindow() override;

    // Where dropped and chosen files go: the model's add unless replaced.
    void setAddFiles(AddFiles add) { m_addFiles = std::move(add); }

    // Opens the file chooser (once at a time); its files go to add in one call.
    void presentImporter();
    bool importerShown() const { return m_importerShown; }

    // The list's rename bar is open (the selection bar's Rename and the list's menu open it; a
    // new layout, an emptied selection and Escape close it).
    bool renaming() const { return m_renaming; }
    void setRenaming(bool renaming);
    // The main window a region's widget sits in, if any.
    static MainWindow* enclosing(QWidget* widget);
    // Leaves the watermark editor for the batch, as the editor's Cancel and Escape do.
    void cancelWatermarkEditing();

    // The desktop window's own undo manager: adopted by the model when the window comes on
    // screen and whenever another one is given (none: the model keeps its own).
    void setWindowUndoManager(std::shared_ptr<UndoManager> manager);
    const std::shared_ptr<UndoManager>& windowUndoManager() const { return m_windowUndoManager; }
    // Opens the Settings window; handed to the model each time the window comes on screen.
    void setOpenSettings(std::function<void()> open) { m_openSettings = std::move(open); }

    // The model's search field has the keyboard: the docked and floating bars leave keys to it.
    bool searchIsFocused() const { return m_searchIsFocused; }
    // The same, for a view inside a main window (false outside one).
    static bool searchIsFocused(QWidget* inside);

    // The crop bar's back and done and the preview bar's crop: their change is made inside the
    // chrome's spring (the stage's content swapping over), at once with reduced motion.
    Stage::BarActions barActions();

    const MainWindowPlan& plan() const { return m_plan; }
    // Brings the regions up to the model now instead of at the next event-loop turn.
    void refreshNow();

    bool isInteractive() const { return m_interactive; }
    MainWindowPreferences& preferences() const { return *m_prefs; }
    ThumbnailCache& thumbnails() const { return *m_thumbnails; }
    UndoNoticeTimer& undoNoticeTimer() const { return *m_undoTimer; }
    MainWindowStage& stage() const { return *m_stage; }
    DropTarget* dropTarget() const;

    // The keyboard's home on screen: the open picture's stage (the crop stage or the split
    // preview), else the batch view (the grid or the list); none while the batch is empty or the
    // watermark editor shows.
    QWidget* keyboardHomeView() const;
    // Where the keyboard goes (interactive windows only; none in a proof).
    KeyboardHome* keyboardHome() const { return m_home; }

    // The regions as the window holds them (for the views that fill them and for tests).
    QWidget* topBar() const { return m_topBar; }
    QWidget* rail() const { return m_rail; }
    QWidget* deck() const { return m_deck; }
    QWidget* filmstrip() const { return m_filmstrip; }
    QWidget* rule() const { return m_rule; }
    QWidget* progressLine() const { return m_progressLine; }
    QWidget* watermarkEditor() const { return m_watermarkEditor; }

signals:
    void renamingChanged(bool renaming);
    void searchIsFocusedChanged(bool focused);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The window holds the keyboard while it is empty and gives it to the batch view on the
    // first drop; it draws nothing that shows the keyboard, so neither is painted again for it
    // (the toolkit's own handlers would paint the whole window, the rail and both strips, in
    // the drop's busiest frame).
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void apply();
    void applyStage(const MainWindowPlan& plan);
    void applyNotices(const MainWindowPlan& plan);
    void answerOpenPanelRequest();
    void layoutPreferenceChanged();
    void selectionChanged();
    bool isOnScreen() const; // shown and its window not minimised
    void setDropTargeted(bool targeted);
    void troubleAction(Trouble::Action action);
    bool reducesMotion() const;
    void adoptUndoManager();

    AppModel& m_model;
    DefaultsStore& m_store;
    bool m_interactive;
    std::shared_ptr<ImageFileChooser> m_chooser;
    MainWindowSlots m_regions;
    AddFiles m_addFiles;

    MainWindowPreferences* m_prefs;
    ThumbnailCache* m_thumbnails;
    UndoNoticeTimer* m_undoTimer;
    PlanRefresh* m_refresh;
    MainWindowPlan m_plan;
    bool m_applied = false;
    bool m_dropTargeted = false;
    bool m_importerShown = false;
    bool m_renaming = false;
    MainWindowLayout m_layout;
    bool m_hasSelection;
    std::optional<StageContent> m_shownStage;
    std::optional<Trouble> m_shownTrouble;
    std::optional<ItemTrouble> m_shownItemTrouble;
    std::optional<int> m_shownFailBlockPicture;
    std::optional<QString> m_shownFlyout;
    std::shared_ptr<UndoManager> m_windowUndoManager;
    std::function<void()> m_openSettings;
    bool m_searchIsFocused = false;
    // A bar action asked for the spring: the next change of the stage's content plays it.
    bool m_springNext = false;

    QWidget* m_mainPage = nullptr;
    QWidget* m_topBar = nullptr;
    QWidget* m_rail = nullptr;
    QWidget* m_deck = nullptr;
    QWidget* m_filmstrip = nullptr;
    QWidget* m_rule = nullptr;
    QWidget* m_progressLine = nullptr;
    QPointer<QWidget> m_watermarkEditor;
    MainWindowStage* m_stage = nullptr;
    // The window's own keys (Escape, Return, Space, arrows); interactive windows only.
    SelectionEscape* m_keys = nullptr;
    KeyboardHome* m_home = nullptr;
};
