// The deck: the 44-point tool strip under the pictures on "panel" with a 1-point "borderStrong"
// line over its top. At its leading end the grid/list switch, the size menu and, when the owner
// gives one, Select/Done; at its trailing end the receipt, the count, match or zoom read-out and
// the overlay eye; between them the owner's actions, centred; over the middle the owner's centre
// content, for which the count, and then the size menu, give way where the room is short. It
// keeps only hover state: every value comes from its inputs (DeckInputs) and every
// action leaves through DeckView::Actions. Main thread.
#pragma once

#include "BrevixUI/Deck/DeckPlan.h"
#include "DesignKit/Tokens/TokenTypes.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class DeckButton;
class DeckOverlayButton;
class DeckReceiptView;
class DefaultsStore;
class QLabel;
class QMenu;

class DeckView : public QWidget {
    Q_OBJECT

public:
    static constexpr double stripHeight = 44;
    // The strip's height at the text size in use: 44 at 100 %, growing as the docked bars' frames
    // do (their 16-point menu glyphs are the tallest of the strip's controls).
    static double stripHeightAt(const DefaultsStore& store);
    static constexpr double sidePadding = 16;
    static constexpr double segmentWidth = 32;
    static constexpr double segmentHeight = 24;
    static constexpr double switchPadding = 2;
    // The value a control speaks beside its name (the size, the zoom, what is drawn over the
    // pictures), kept as a property: the description belongs to the hover tip.
    static constexpr const char* spokenValueProperty = "spokenValue";

    struct Actions
    {
        std::function<void(MainWindowLayout)> setLayout;
        std::function<void(ContactSheet::Density)> setDensity;
        std::function<void(RowDensity)> setRowDensity;
        std::function<void()> onSelect;       // shown only when the inputs say so
        std::function<void(DeckZoom)> onZoom; // optional: the zoom commands do nothing
        std::function<void(bool)> setShowsTags;
        std::function<void(bool)> setShowsNumber;
        std::function<void()> onDismissReceipt; // shown only when the inputs say so
    };

    DeckView(DefaultsStore& store, Actions actions, QWidget* parent = nullptr);

    void setInputs(const DeckInputs& inputs);
    const DeckInputs& inputs() const { return m_inputs; }
    const DeckPlan& plan() const { return m_plan; }
    // Actions that can fold into less room (the selection bar's More menu): the whole row's width,
    // and a call that fits them to a width.
    struct FoldingActions
    {
        std::function<double()> fullWidth;
        std::function<void(double)> fitTo;
    };
    // The owner's actions, centred in the strip (none: a middle of no width). Folding actions are
    // given the room between the side groups; where their whole row needs more, the count gives
    // way first, then they fold.
    void setActionsView(QWidget* actions, FoldingActions folding = {});
    // The owner's view laid over the middle of the strip.
    void setCentre(QWidget* centre);

    // The zoom commands as the menu gives them.
    void zoom(DeckZoom command);
    // The overlay eye's click.
    void cycleOverlay();
    // A choice in the size menu, by its entry.
    void chooseSize(int entry);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void apply();
    void place();
    // Lays the centre over the strip; gives the trailing group's room that is left.
    QRectF placeCentre(const QRectF& bounds, double leadingEnd, const QRectF& trailing);
    // Fits folding actions to the room the side groups leave them; the count gives way first.
    void fitActions(const QRectF& bounds, double leadingWidth);
    // Where the trailing group's content starts when it keeps only what it must (the receipt at
    // its least, the read-outs with or without the count).
    double trailingStart(const QRectF& bounds, bool withCount) const;
    void setCountGivesWay(bool givesWay);
    // Whether the size menu must give way to the open picture's bar, and hiding or showing it.
    bool sizeMustGiveWay(const QRectF& bounds) const;
    void setSizeGivesWay(bool givesWay);
    QMenu* sizeMenu();
    QMenu* zoomMenu();
    QSizeF textButtonSize(const QString& text, double padX, double padY, Tokens::FontWeight weight) const;

    DefaultsStore& m_store;
    Actions m_actions;
    DeckInputs m_inputs;
    DeckPlan m_plan;

    QWidget* m_leading = nullptr;
    DeckButton* m_segments[2] = {nullptr, nullptr};
    QWidget* m_switch = nullptr;
    DeckButton* m_size = nullptr;
    DeckButton* m_select = nullptr;
    QWidget* m_trailing = nullptr;
    DeckReceiptView* m_receipt = nullptr;
    QWidget* m_readoutGroup = nullptr;
    QLabel* m_count = nullptr;
    DeckButton* m_zoom = nullptr;
    DeckOverlayButton* m_overlay = nullptr;
    QPointer<QWidget> m_actionsView;
    FoldingActions m_folding;
    QPointer<QWidget> m_centre;
    bool m_countGivesWay = false; // the count is hidden: the centre needs its room
    bool m_sizeGivesWay = false;  // the size menu too, where the centre needs still more
};
