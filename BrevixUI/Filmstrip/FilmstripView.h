// The filmstrip: one widget on "well" that paints only the 72-point tiles in view (grown with the
// text where the owner asks, the strip's height with them), however many
// pictures the strip holds, with the count, the step buttons and "Show all" at its trailing end on
// a backdrop that fades in over 40 points. The scrolling row ends where the controls begin, at
// every text size: no tile is ever drawn under them. Dragging anywhere pans the row sideways (open hand,
// closed while dragging); the wheel scrolls it; the strip itself never moves its row. Tiles ask the
// thumbnail cache on every paint and never wait; hover lifts a tile by 2 points with the larger
// shadow over 0.12 s (at once under reduced motion). Clicks, steps and removals leave through
// FilmstripView::Actions; it changes nothing itself. Main thread.
#pragma once

#include "BrevixUI/ContactSheet/TilesAccessible.h"
#include "BrevixUI/Filmstrip/FilmstripPlan.h"
#include "BrevixUI/Filmstrip/WorkLineView.h"
#include "BrevixCore/Batch/BatchSnapshot.h"
#include "DesignKit/Look/UIFont.h"

#include <QHash>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class DeckButton;
class DefaultsStore;
class QLabel;
class OverlayScrollBar;
class ThumbnailCache;

class FilmstripView : public QWidget, public PaintedTiles {
    Q_OBJECT

public:
    struct Actions
    {
        std::function<std::optional<QSize>(const BatchItem&)> cropBox; // optional: no box
        std::function<void(const BatchItem&)> onOpen;
        std::function<void(int by)> onStep;
        std::function<void()> onShowAll;
        std::function<void(const BatchItem&)> onRemove;             // optional: no remove control
        std::function<void(const BatchItem&, QPoint globalPos)> menu; // optional: no context menu
        std::function<bool(const BatchItem&)> isTicked;             // optional: nothing ticked
        std::function<void(const BatchItem&, bool extend)> onModifiedPick; // optional: such clicks open
    };

    FilmstripView(ThumbnailCache& thumbnails, DefaultsStore& store, Actions actions, QWidget* parent = nullptr);

    // The tiles, their tick and the strip's height grow with the text (144 at 200 %), live, as
    // the count and "Show all" beside them do. The watermark editor's strip, the one way to see
    // what the mark is tried on, asks for it; the main window's keeps 72 so that a short window
    // at a large text size leaves the pictures above it their room.
    void setTilesFollowText(bool follow);
    bool tilesFollowText() const { return m_tilesFollowText; }

    // `changes`: the engine's record of where `items` changed, while they are a snapshot's
    // pictures as published (AppModelQueue::visibleChanges), so that pictures known to keep their
    // places are not walked; none for any other list.
    void setItems(const QList<BatchItem>& items, std::optional<int> currentID, BatchSnapshot::Changes changes = {});
    const QList<BatchItem>& items() const { return m_items; }
    std::optional<int> currentID() const { return m_currentID; }

    Filmstrip::RowGeometry geometry() const
    {
        return {int(m_items.size()), Filmstrip::tileSideAt(m_percent), Filmstrip::heightAt(m_percent)};
    }
    double scrollOffset() const { return m_scroll; }
    void setScrollOffset(double x);
    // A tile's rectangle now, lifted while hovered.
    QRectF tileRect(int index) const;
    std::optional<int> hoveredIndex() const { return m_hovered; }
    // The tiles the last paint drew.
    int paintedTiles() const { return m_paintedTiles; }
    QRectF controlsRect() const;
    // The scrolling row's width: the strip's, short of the controls.
    double rowWidth() const;
    QWidget* controls() const { return m_controls; }

    QSize sizeHint() const override;

    // Each tile to assistive technology: a button named by its file name, selected when ticked,
    // opening its picture.
    int tileCount() const override { return int(m_items.size()); }
    int tileID(int index) const override { return m_items.at(index).id; }
    QString tileName(int index) const override;
    bool tilesSelectable() const override { return bool(m_actions.isTicked); }
    bool tileSelected(int index) const override { return m_actions.isTicked && m_actions.isTicked(m_items.at(index)); }
    QRectF tileFrame(int index) const override { return tileRect(index); }
    std::optional<int> tileIndexAt(QPointF point) const override { return geometry().indexAt(point, m_scroll); }
    void activateTile(int index) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static constexpr int liftTickMs = 16;
    static inline const QString universalGlyph =
        QStringLiteral("a universal glyph a professional reads at a glance (owner, 2026-09-16)");

    // The count, the step buttons and "Show all" on their backdrop (FilmstripControls.cpp).
    void build();
    void placeControls();
    // "Show all" is painted: its font and size follow the text size here.
    UIFont showAllFont() const;
    void sizeShowAll();
    void syncScrollBar();
    // The pointer's side (FilmstripInput.cpp): hover and its lift, clicks, the wheel, the menu, the
    // painted regions.
    void setHovered(std::optional<int> index);
    void stepLift();
    void updateRegions();
    void placeTickProbes();
    QRectF removeRect(const QRectF& tile) const;
    QRectF tickRect(const QRectF& tile) const;
    // A new text size: the tiles, the strip's height and what stands on them follow.
    void followTextScale();
    // FilmstripPaint.cpp.
    void paintTile(QPainter& p, int index);
    const QImage& shadow(bool medium);

    // What a tile in view shows that comes from its item, the ticks and the picture in view (its
    // thumbnail repaints it through the cache's own signal): a new list repaints only the tiles
    // whose look changed.
    struct TileLook
    {
        int id = 0;
        bool processing = false;
        bool ownSettings = false;
        Filmstrip::CornerMark mark = Filmstrip::CornerMark::none;
        bool ticked = false;
        bool current = false;
        bool operator==(const TileLook&) const = default;
    };
    TileLook tileLook(int index) const;
    std::vector<TileLook> looksInView() const;
    QRect tileArea(int index) const; // the tile with its shadow and lift
    void updatePicture(int id);

    ThumbnailCache& m_thumbnails;
    DefaultsStore& m_store;
    bool m_tilesFollowText = false;
    double m_percent = 100; // the text size the tiles are laid out for: 100 unless they follow it
    Actions m_actions;
    QList<BatchItem> m_items;
    BatchSnapshot::Changes m_itemsChanges;
    QHash<int, int> m_indexOfID;
    std::optional<int> m_currentID;
    double m_scroll = 0;
    std::optional<int> m_hovered;
    QHash<int, double> m_lift; // by item id: 0 resting, 1 lifted
    QTimer m_liftClock;
    std::optional<QPointF> m_pressAt; // a press that may still become a click
    bool m_panning = false;
    int m_paintedTiles = 0;
    OverlayScrollBar* m_bar = nullptr;
    QWidget* m_controls = nullptr;
    QLabel* m_count = nullptr;
    DeckButton* m_previous = nullptr;
    DeckButton* m_next = nullptr;
    DeckButton* m_showAll = nullptr;
    QList<QWidget*> m_tickProbes; // over the ticks of the tiles in view, for the layout contract
    QImage m_shadows[2];
    QString m_shadowKey;
};

class AppModel;
// The main window's strip, fed from the app model: its visible pictures, the picture in view, the
// selection's ticks, and the model's open, step, pick, remove and menu actions.
QWidget* makeFilmstripView(AppModel& model, DefaultsStore& store, ThumbnailCache& thumbnails, QWidget* parent);
