#pragma once
// The contact sheet: one widget that paints the tiles in view (no widget per tile) on the dark
// mat, fitted or as a sideways strip that pans by dragging, with its scroll bar laid over the
// tiles so it takes no height. It owns the keyboard focus among its tiles and reports clicks,
// keys and focus through its actions; it changes nothing itself.
//
// Tiles ask the thumbnail cache on every paint and never wait. A picture in work is drawn from a
// grey version made once per decoded picture, off the window's thread, and cross-faded into
// colour when it develops. The develop, the hover and the chips ease per tile (TileMotion) and
// the running sheen sweeps, all on one clock for the whole sheet that runs only while something
// moves; under reduced motion the sheen never starts, and only the chips' fade is left.
//
// Its sources, one seam each: ContactSheetView.cpp (construction, the plans it is given),
// ContactSheetPlacement.cpp (tiles in the widget, scrolling, the scroll bar), ContactSheetPaint.cpp,
// ContactSheetTileCopies.cpp (grey and scaled copies of the tiles' pictures), ContactSheetMotion.cpp
// (aiming tiles, the clock), ContactSheetInput.cpp (pointer, wheel, keys, focus),
// ContactSheetAccessibility.cpp and ContactSheetBinding.cpp (fed from the app model).

#include "BrevixUI/ContactSheet/SheetLayout.h"
#include "BrevixUI/ContactSheet/SheetTilePlan.h"
#include "BrevixUI/ContactSheet/TileMotion.h"
#include "BrevixUI/ContactSheet/TilesAccessible.h"
#include "BrevixUI/Stage/StagePlan.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Look/UIFont.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class OverlayScrollBar;
struct ThemedColor;

class ContactSheetView : public QWidget, public PaintedTiles {
    Q_OBJECT
    // Given by the photo stage: where the words of its summary block lie over the sheet while the
    // block shows (empty while it steps aside or is hidden). Nothing of a tile is drawn under
    // them but its picture: a chip, a mark or a button there waits until the block steps aside.
    Q_PROPERTY(QRectF wordsArea READ wordsArea WRITE setWordsArea)
    // Read by the photo stage: how far down the bottom row's chips reach, which its block keeps
    // clear of where its compact form can.
    Q_PROPERTY(double leastClearRoom READ leastClearRoom)
    // Read by the photo stage: where pictures are (the tiles in view), for the block's scrim.
    Q_PROPERTY(QRegion pictureArea READ pictureArea)
    // Read by the photo stage: where the first tile along the foot ends, one tile's width from the
    // sheet's leading edge (in the strip too, whatever its scroll, so that scrolling never reflows
    // the block); the block's words wrap inside it. 0 without pictures.
    Q_PROPERTY(double footTileRight READ footTileRight)

public:
    struct Actions
    {
        std::function<void(const BatchItem&)> onOpen;
        std::function<void(const BatchItem&, bool extend)> onPick;
        std::function<void(const BatchItem&, bool extend)> onModifiedOpen; // optional
        std::function<void(const BatchItem&)> onCrop;                      // optional: no crop buttons
        std::function<std::optional<QSize>(const BatchItem&)> cropBox;
        // Shows the picture's context menu at a global point; optional: no menu.
        std::function<void(const BatchItem&, QPoint globalPos)> menu;
        std::function<void(std::optional<int>)> onFocusChange;
        std::function<void(int on, std::optional<int> from, bool extend)> onArrowLanded;
        // The pointer entered (true) or left (false) the sheet.
        std::function<void(bool)> onHover;
    };

    ContactSheetView(ThumbnailCache& thumbnails, Actions actions, QWidget* parent = nullptr);

    // A new arrow press in the plan (by its serial) moves the focus; the press the sheet is
    // first given is not acted on.
    void setPlan(const Stage::ContactSheetPlan& plan);
    void setDensity(ContactSheet::Density density);
    void setShowsOverlays(bool shows);
    // The text size in use, in percent, for the chips, the hover label, the size caption and the
    // glyphs on the tiles.
    void setTextScale(double percent);
    QRectF wordsArea() const { return m_words; }
    void setWordsArea(const QRectF& area);
    // The height the chips of the bottom row's tiles take from a tile's top (their inset
    // included), the saving counted for every picture so that a finished batch moves nothing;
    // 0 while no tile there shows chips.
    double chipRoom() const { return m_chipRoom; }
    double leastClearRoom() const;
    QRegion pictureArea() const;
    double footTileRight() const;
    // The chip stacks of the tiles in view, in the sheet's coordinates, as they are drawn (none
    // under the summary's words).
    QList<QRectF> chipRects() const;
    // The line shown across the top, inset like the list's rows, while the search or the filter
    // hides every picture; the sheet shows and hides it with its plan.
    void setNoMatchLine(QWidget* line);

    const Stage::ContactSheetPlan& plan() const { return m_plan; }
    ContactSheet::SheetGeometry geometry() const;
    double scrollOffset() const { return m_scroll; }
    void setScrollOffset(double x);
    std::optional<int> focusedID() const { return m_focusedID; }
    // The tile's rectangle in widget coordinates.
    QRectF tileRect(int index) const;
    std::optional<int> indexAt(QPointF widgetPoint) const;
    // The sheet's one clock: running while a sheen sweeps or a tile's values are on their way.
    bool clockRuns() const { return m_clock.isActive(); }
    // Where the tile of picture `id` is on its way now.
    SheetTile::Frame tileMotion(int id) const { return m_motion.at(id, m_time.elapsed()); }
    // The tiles the last paint drew.
    int paintedTiles() const { return m_paintedTiles; }
    // The grey version of picture `id`'s tile picture, drawn while it is in work: held, made at
    // once (a pinned sample), or a null image while it is made in the background.
    // `pixels` and `ratio`: the size the tile draws it at, for its copies made with it.
    QImage greyVersion(int id, const QImage& picture, QSize pixels = QSize(), double ratio = 1);
    // What the grey versions may hold at most.
    static constexpr qint64 greyBudgetBytes = qint64(64) << 20;
    // The copies of item `id`'s picture and of its grey version that its tile draws, scaled once
    // to the `pixels` the tile covers so that a scrolling strip copies its tiles' pictures instead
    // of scaling each again every frame: held; made at once for a pinned sample; otherwise made in
    // the background (ThumbnailCache::fittedCopy), never on the window's thread, while the tile
    // keeps the copy of that kind it drew last (the same picture before its result or a new decode
    // came, or at the tile's size before it changed or its hover's zoom moved on; the caller draws
    // it to `pixels`), or a null image when it drew none (the caller draws the picture itself).
    QImage colourCopy(int id, const QImage& picture, QSize pixels, double ratio);
    QImage greyCopy(int id, const QImage& grey, QSize pixels, double ratio);
    // Draws a tile's `copy` of `picture` at `at` (device-pixel aligned), or, where it is not at
    // `pixels` yet (another size, or none), stands in for it there until it is.
    static void drawCopy(QPainter& p, QPointF at, QSize pixels, double ratio, const QImage& copy,
                         const QImage& picture, bool zoomed);
    // A held copy of `picture` at `pixels` counts as drawn by this paint, and stays.
    void keepFitted(int id, const QImage& picture, QSize pixels);
    // A copy made in the background, of the picture whose cacheKey() is `pictureKey`.
    void takeFitted(qint64 pictureKey, const QImage& copy);

    // Each tile to assistive technology.
    int tileCount() const override { return int(m_plan.items.size()); }
    int tileID(int index) const override { return m_plan.items.at(index).id; }
    QString tileName(int index) const override;
    QString tileHint(int index) const override;
    bool tilesSelectable() const override { return m_plan.isSelecting; }
    bool tileSelected(int index) const override { return m_plan.ticked.contains(tileID(index)); }
    bool tileFocused(int index) const override { return m_focusedID == tileID(index); }
    QRectF tileFrame(int index) const override { return tileRect(index); }
    std::optional<int> tileIndexAt(QPointF point) const override { return indexAt(point); }
    // The default action: opens, or picks in select mode.
    void activateTile(int index) override { activate(index); }

signals:
    // What the sheet shows changed within `area` (its own coordinates): what lies over it and
    // keeps the sheet's pixels must let them go.
    void pixelsChanged(const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The sheet as last painted, in device pixels: a paint copies what it shows from there and
    // draws again only what was invalidated since (each change of the sheet's own goes through
    // invalidate(); a change of look, focus or environment invalidates it all, and each says so
    // through pixelsChanged). The summary block laid over the stage repaints the tiles under it
    // at the first and last frames of its easing: those come from here, not drawn again.
    void invalidate(const QRect& area);
    void invalidateAll();
    void paintTiles(QPainter& painter, const QRegion& region);
    void placeNoMatchLine();
    void paintTile(QPainter& painter, int index, const QRectF& rect, qint64 now, const ThemedColor& colours,
                   bool reduces);
    void setFocusedID(std::optional<int> id);
    void moveFocus(int fromIndex, TileMove move, bool extend);
    void landOn(int index, std::optional<int> fromID, bool extend);
    void applyArrowPress();
    void clickTile(int index, Qt::KeyboardModifiers held);
    void activate(int index);
    void updateClock();
    bool runningInView() const;
    // The tiles whose pictures changed from `before` to the plan in force, when nothing else
    // did; none when the whole sheet changed.
    std::optional<QList<int>> changedTiles(const Stage::ContactSheetPlan& before) const;
    // Whether pictures added after the first `had` leave each of those in the cell it had.
    bool keepsCells(int had) const;
    // Asks for the paint of picture `id`'s tile, when it is in the sheet.
    void updateTile(int id);
    // Asks for the paint of every tile in view that sweeps or eases now.
    void updateChangingTiles();
    void syncScrollBar();
    bool reducesMotion() const;
    int indexOfID(std::optional<int> id) const;
    void tellTilesSelected(const Stage::ContactSheetPlan& before);
    SheetTile::Overlays overlaysOf(const BatchItem& item, SheetTile::RunState state) const;
    // Aims the tile at `index` at where it now rests; aimAll() marks every tile to be aimed,
    // after a new plan, and aims those in view; aimInView() those in view not aimed since.
    void aimTile(int index, bool reduces);
    void aimAll(bool reduces);
    void aimInView(bool reduces);
    void setHovered(std::optional<int> index);
    // Holds a grey version made for the picture whose cache key is `pictureKey`.
    void keepGrey(qint64 pictureKey, const QImage& grey);
    // Lets the longest-unused grey versions go until `keepBytes` are held.
    void letGreyGo(qint64 keepBytes);
    void paintChips(QPainter& p, const QRectF& r, int id, const SheetTile::Frame& frame, const ThemedColor& colours,
                    const QColor& onMedia);

    // The rectangle of a one-line text on a capsule padded `hPad` either side and 2 above and below.
    QRectF chipRect(QPointF topLeft, const QString& text, const UIFont& font, double hPad) const;
    // The tile's chips, laid out in the stack that grows about its centre.
    struct ChipStack
    {
        QRectF own, saving, changed, stack;
    };
    ChipStack chipStack(const QRectF& tile, int id) const;
    UIFont chipFont(double size) const;
    // chipRoom() worked out again: after a new plan, size, text size or choice of overlays.
    void measureChipRoom();
    // Whether a tile's overlay drawn at `area` would lie under the summary block's words.
    bool underWords(const QRectF& area) const { return !m_words.isEmpty() && m_words.intersects(area); }
    // Where a tile's glyph of `side` goes: the tile's middle, else the middle of what the words
    // leave of the tile above or beside them; none when they leave no room for it.
    std::optional<QPointF> glyphCentre(const QRectF& tile, double side) const;

    ThumbnailCache& m_thumbnails;
    Actions m_actions;
    Stage::ContactSheetPlan m_plan;
    ContactSheet::Density m_density = ContactSheet::Density::automatic;
    bool m_showsOverlays = true;
    double m_textScale = 100;
    QRectF m_words;
    double m_chipRoom = 0;
    int m_paintedTiles = 0;
    bool m_hasPlan = false;
    bool m_shown = false;
    int m_lastSerial = 0;
    double m_scroll = 0;
    std::optional<int> m_focusedID;
    std::optional<int> m_hovered; // index
    bool m_pointerInside = false;
    std::optional<QPointF> m_pressAt; // a press that may still become a click
    OverlayScrollBar* m_bar = nullptr;
    // The sheet's one clock for the sheen and the tiles' eased values.
    QTimer m_clock;
    QElapsedTimer m_time;
    QHash<int, SheetTile::RunState> m_states;
    QHash<int, int> m_indexOf; // each picture's tile by its id
    bool m_anyRunning = false;
    int m_runningTiles = 0; // tiles in the running state, kept up plan by plan
    SheetTile::TileMotion m_motion;
    std::vector<bool> m_aimed; // by index: the tile was aimed at the plan in force

    // What each tile's chips showed last, so that chips fading out still show what they said.
    struct ChipsShown
    {
        bool ownSettings = false;
        std::optional<int> saving; // percent
        bool changedSinceSaved = false;
    };
    QHash<int, ChipsShown> m_chipsShown;
    mutable QHash<QString, QSizeF> m_chipMeasures; // by the font's size and weight and the text
    // Grey versions by the decoded picture's cache key, kept within a byte budget: a grid of
    // more tiles than the budget holds lets the longest unused go, never the whole set at once,
    // so that no paint has to make every tile's grey version again.
    struct Grey
    {
        QImage image;
        quint64 used = 0; // the paint that last drew it
    };
    QHash<qint64, Grey> m_grey;
    qint64 m_greyBytes = 0;
    quint64 m_paintSerial = 0;
    // Pictures scaled for the tiles in view, by the picture's cache key and size in pixels; those
    // the last paint did not use are let go after it.
    struct Fitted
    {
        QImage image;
        bool used = false;
    };
    QHash<std::pair<qint64, quint64>, Fitted> m_fitted;
    // By item id: what its tile drew last, of its picture and of its grey version.
    QHash<int, std::pair<qint64, quint64>> m_lastColourCopy;
    QHash<int, std::pair<qint64, quint64>> m_lastGreyCopy;
    QImage fittedCopy(int id, const QImage& picture, QSize pixels, double ratio, ThumbnailCache::CopyOf of);

    // The running tiles' sheen, drawn once for their size: copied onto each tile at a whole device
    // pixel, where filling its gradient on every frame went through Qt's thread pool and made the
    // window wait for it.
    QImage sheenFor(QSizeF size, double ratio);
    QImage m_sheen;
    // Where the sheen's sweep is, in the sheet's clock: taken at each tick, so that a tick
    // repaints only the band's way across each running tile, and every paint draws it there.
    qint64 m_sheenAt = 0;
    // The part of the tile `r` the sheen covers at `at`.
    QRect sheenBand(const QRectF& r, qint64 at) const;
    QWidget* m_noMatchLine = nullptr;
    QImage m_painted;
    double m_paintedScale = 1; // device pixels a point
    QRegion m_stale;
};

// The grid in the main window's stage, fed from the app model: the stage's contact-sheet plan,
// the shared picture actions, the "sheetDensity" and "showsOverlays" preferences.
class AppModel;
class DefaultsStore;
QWidget* makeContactSheetView(AppModel& model, DefaultsStore& defaults, QWidget* parent);
// The same over the window's thumbnail cache, shared with the strip and the previews.
QWidget* makeContactSheetView(AppModel& model, DefaultsStore& defaults, ThumbnailCache& thumbnails, QWidget* parent);
