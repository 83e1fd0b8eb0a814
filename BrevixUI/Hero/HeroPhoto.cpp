#include "BrevixUI/Hero/HeroPhoto.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Hero/HeroBlockPlan.h"
#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/MainWindow/MainWindowPrefs.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"
#include "DesignKit/ViewPattern/ChildSlot.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QChildEvent>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>

// Over the block's moving parts while a change eases in: the block's frame painted from the
// pixels it took under them, so that the pictures and the block under this layer are not painted
// again for every frame. Opaque, shaped to those parts, never hit by the pointer.
//
// It is shown with the stage and never hidden: put away, it keeps no size. Showing a child widget
// asks the window system where the pointer is (the toolkit's enter and leave check), a round trip
// the window's thread would wait for at every change while the X server is busy; a resize asks
// nothing.
class HeroEaseLayer : public QWidget
{
public:
    HeroEaseLayer(HeroBlockView& block, QWidget* parent) : QWidget(parent), m_block(block)
    {
        setObjectName(QStringLiteral("hero.easeLayer"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(QRect());
    }

    bool isUp() const { return !geometry().isEmpty(); }
    void putUp(const QRegion& area)
    {
        const QRect bounds = area.boundingRect();
        setGeometry(bounds);
        setMask(area.translated(-bounds.topLeft()));
    }
    void putAway()
    {
        if (isUp())
            setGeometry(QRect());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QPoint block = m_block.mapTo(parentWidget(), QPoint()) - pos();
        painter.translate(block);
        m_block.paintOverBackdrop(painter, event->region().translated(-block));
    }

private:
    HeroBlockView& m_block;
};

HeroPhoto::HeroPhoto(DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_store(store)
{
    m_holder = new QWidget(this);
    m_holder->setObjectName(QStringLiteral("hero.holder"));
    // Clicks over the block reach the pictures under it.
    m_holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_holder->installEventFilter(this);
    m_block = new HeroBlockView(m_holder);
    // The block's words follow the user's text size, not only a proof run's override.
    m_block->followTextScale(store);
    m_opacity = new QGraphicsOpacityEffect(m_holder);
    m_holder->setGraphicsEffect(m_opacity);
    m_layer = new HeroEaseLayer(*m_block, this);
    connect(m_block, &HeroBlockView::backdropDropped, m_layer, &HeroEaseLayer::putAway);
    // The frame after the one that took the pixels shows the layer (showing paints it); the
    // layer covers the block's moving parts, so the toolkit paints under it nothing they ask for.
    connect(m_block, &HeroBlockView::easingFrame, this, [this](const QRegion& area) {
        if (m_layer->isUp())
            m_layer->update(area.translated(m_block->mapTo(this, QPoint()) - m_layer->pos()));
        else if (m_block->holdsBackdrop())
            placeLayer();
    });
    setBlockOpacity(1);

    m_fade.setDuration(HeroPhotoPlan::fadeMs);
    m_fade.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setBlockOpacity(value.toDouble()); });
    m_resize.setDuration(HeroPhotoPlan::fadeMs);
    m_resize.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_resize, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_block->dropBackdrop();
        m_holder->setGeometry(value.toRect());
        m_block->setGeometry(m_holder->rect());
    });

    // The preferences are written elsewhere (the window's view options); the stage follows them.
    for (const QString& key : {QString(DefaultsKeys::showsOverlays), QString(DefaultsKeys::showsHeroNumber)})
        store.observe(key, this, [this] {
            placeBlock(false);
            applyOpacity(false);
        });
    retag();
    stack();
}

HeroPhotoPlan::Preferences HeroPhoto::preferences() const
{
    const MainWindowViewPrefs prefs = MainWindowViewPrefs::read(m_store);
    return {prefs.showsOverlays, prefs.showsHeroNumber};
}

bool HeroPhoto::blockVisible() const
{
    return HeroPhotoPlan::blockVisible(m_inputs, preferences());
}

double HeroPhoto::blockOpacity() const
{
    return m_opacity->opacity();
}

void HeroPhoto::replace(QPointer<QWidget>& slot, QWidget* widget)
{
    m_block->dropBackdrop();
    if (!ChildSlot::replace(slot, widget, this))
        return;
    stack();
    relayout();
}

void HeroPhoto::setMedia(QWidget* media)
{
    replace(m_media, media);
    tellMediaTheFootRoom();
    tellMediaTheWords();
    // Media that say when their pixels change (the grid) let the block's frames be painted over
    // what it took under its moving parts; any change there lets that go.
    m_mediaSaysChanges = m_media && m_media->metaObject()->indexOfSignal("pixelsChanged(QRect)") >= 0;
    if (m_mediaSaysChanges) {
        connect(m_media, SIGNAL(pixelsChanged(QRect)), this, SLOT(mediaPixelsChanged(QRect)));
        m_media->installEventFilter(this);
        for (QObject* child : m_media->children())
            child->installEventFilter(this);
    }
}

void HeroPhoto::mediaPixelsChanged(const QRect& area)
{
    // The grid's rows, its chips or its tiles in view may have changed with its pixels.
    placeBlock(false);
    shapeScrim();
    if (!m_block->holdsBackdrop() || !m_media)
        return;
    const QRegion under = m_block->backdropArea().translated(m_block->mapTo(this, QPoint()) - m_media->pos());
    if (under.intersects(area))
        m_block->dropBackdrop();
}

bool HeroPhoto::layerAllowed() const
{
    if (!m_mediaSaysChanges || !m_media || m_opacity->isEnabled() || m_resize.state() == QAbstractAnimation::Running
        || !m_block->holdsBackdrop())
        return false;
    // Widgets inside the pictures (a scroll bar shown) paint there on their own.
    const QRect under = m_block->backdropArea().boundingRect().translated(m_block->mapTo(this, QPoint()) - m_media->pos());
    for (QObject* child : m_media->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isVisible() && widget->geometry().intersects(under))
            return false;
    return true;
}

void HeroPhoto::placeLayer()
{
    if (!layerAllowed()) {
        m_layer->putAway();
        return;
    }
    m_layer->putUp(m_block->backdropArea().translated(m_block->mapTo(this, QPoint())));
    m_layer->raise();
    if (m_chrome)
        m_chrome->raise();
}

void HeroPhoto::setChrome(QWidget* chrome)
{
    replace(m_chrome, chrome);
}

void HeroPhoto::setInputs(const HeroPhotoPlan::Inputs& inputs)
{
    DesignKit::requireMainThread("HeroPhoto");
    const bool animated =
        m_hasInputs && HeroPhotoPlan::animates(m_inputs, inputs, DesignEnvironment::values(this).reduceMotion);
    const bool resizes = m_hasInputs && inputs.compact != m_inputs.compact;
    m_inputs = inputs;
    m_hasInputs = true;
    m_block->setMode(inputs.mode);
    m_block->setShowsDiagnosis(inputs.showsDiagnosis);
    m_block->setCompact(inputs.compact || compactForRoom());
    retag();
    placeBlock(animated && resizes);
    applyOpacity(animated);
}

void HeroPhoto::retag()
{
    ContractProbe::tag(m_block, QString::fromLatin1(probeTag), m_block->summaryText());
}

void HeroPhoto::stack()
{
    // The pictures lowest, the block over them, the controls over the block.
    if (m_media)
        m_media->lower();
    m_holder->raise();
    if (m_layer)
        m_layer->raise();
    if (m_chrome)
        m_chrome->raise();
}

QRect HeroPhoto::blockTarget() const
{
    return HeroPhotoPlan::blockFrame(size(), m_block->heightForWidth(width()));
}

void HeroPhoto::tellMediaTheFootRoom()
{
    if (m_media && m_media->metaObject()->indexOfProperty("footRoom") >= 0)
        m_media->setProperty("footRoom", m_footRoom);
}

void HeroPhoto::tellMediaTheWords()
{
    if (!m_media || m_media->metaObject()->indexOfProperty("wordsArea") < 0)
        return;
    // Where the block is heading: the words as they will lie once it has settled, and none from
    // the moment it starts to step aside, so that what they covered shows as it fades.
    QRectF words;
    if (blockVisible() && !m_holder->geometry().isEmpty()) {
        const QRect target = blockTarget();
        // Asked again whenever the pictures under the block change (each frame of a running
        // sweep): the plan the block holds is read in place, not copied.
        const QRectF frame = m_block->width() == target.width() ? HeroBlock::wordsFrame(m_block->plan())
                                                                : HeroBlock::wordsFrame(m_block->planForWidth(target.width()));
        words = frame.translated(target.topLeft() - m_media->pos());
    }
    m_media->setProperty("wordsArea", words);
}

bool HeroPhoto::blockIsCompact() const
{
    return m_block->isCompact();
}

bool HeroPhoto::compactForRoom() const
{
    if (!m_media || m_media->metaObject()->indexOfProperty("leastClearRoom") < 0)
        return false;
    const double needed = m_media->property("leastClearRoom").toDouble();
    return needed > 0 && height() - m_block->fullHeightForWidth(width()) - footGap < needed;
}

HeroBlock::WordsEdge HeroPhoto::wordsEdge() const
{
    // The block's foot is the stage's, so its last line lies just over its bottom padding however
    // tall it grows, and the pictures along there are the same whatever its height.
    if (!m_media || m_media->metaObject()->indexOfProperty("pictureArea") < 0)
        return {};
    const QRegion pictures = m_media->property("pictureArea").value<QRegion>().translated(m_media->pos());
    const int y = height() - int(HeroBlock::paddingFor(m_block->isCompact()).bottom) - 1;
    HeroBlock::WordsEdge edge;
    for (const QRect& part : pictures)
        if (part.top() <= y && part.bottom() >= y)
            edge.reach = std::max(edge.reach.value_or(0.0), double(part.right() + 1));
    // The words wrap inside the tile they start over, not across the gap onto the next picture.
    edge.wrap = edge.reach;
    if (const QVariant tile = m_media->property("footTileRight"); edge.reach && tile.isValid() && tile.toDouble() > 0)
        edge.wrap = std::min(*edge.reach, m_media->x() + tile.toDouble());
    return edge;
}

void HeroPhoto::shapeScrim()
{
    if (!m_media || m_media->metaObject()->indexOfProperty("pictureArea") < 0) {
        m_block->setScrimArea(std::nullopt);
        return;
    }
    const QRegion pictures = m_media->property("pictureArea").value<QRegion>();
    m_block->setScrimArea(pictures.translated(m_media->pos() - m_block->mapTo(this, QPoint())));
}

void HeroPhoto::placeBlock(bool animated)
{
    // The pictures' edge first: the full block's height, and so its form, follows from it.
    m_block->setWordsEdge(wordsEdge());
    if (m_hasInputs)
        m_block->setCompact(m_inputs.compact || compactForRoom());
    const QRect target = blockTarget();
    // A block hidden for good (by the stage or the preferences) keeps no room; one stepping aside does.
    const bool keepsRoom = target.isValid() && !m_inputs.hidesHero && preferences().showsOverlays
                           && preferences().showsHeroNumber;
    if (const double room = keepsRoom ? height() - target.top() + footGap : 0; room != m_footRoom) {
        m_footRoom = room;
        tellMediaTheFootRoom();
        emit footRoomChanged(room);
    }
    if (m_resize.state() == QAbstractAnimation::Running && !animated) {
        // A new size while the block resizes: the running change heads there instead.
        m_resize.setEndValue(target);
        tellMediaTheWords();
        return;
    }
    if (animated && m_holder->geometry() != target && m_holder->geometry().isValid()) {
        m_resize.stop();
        m_resize.setStartValue(m_holder->geometry());
        m_resize.setEndValue(target);
        m_resize.start();
        tellMediaTheWords();
        return;
    }
    // The block moved with its holder lies over other pixels.
    if (m_holder->geometry() != target)
        m_block->dropBackdrop();
    m_holder->setGeometry(target);
    m_block->setGeometry(m_holder->rect());
    shapeScrim();
    tellMediaTheWords();
}

void HeroPhoto::setBlockOpacity(double opacity)
{
    m_opacity->setOpacity(opacity);
    // A block shown whole is drawn as it is: through the effect every frame of its eases would
    // pass the effect's own drawing. The two draw text edges a little differently, so the whole
    // block is drawn again on the way in or out, never left half in each.
    const bool through = opacity < 1;
    if (through != m_opacity->isEnabled()) {
        m_block->dropBackdrop();
        m_opacity->setEnabled(through);
        m_holder->update();
        m_block->update();
    }
}

void HeroPhoto::applyOpacity(bool animated)
{
    tellMediaTheWords();
    const double target = blockVisible() ? 1.0 : 0.0;
    if (m_fade.state() == QAbstractAnimation::Running) {
        if (m_fade.endValue().toDouble() == target)
            return;
        m_fade.stop();
    }
    if (!animated || m_opacity->opacity() == target) {
        setBlockOpacity(target);
        return;
    }
    m_fade.setStartValue(m_opacity->opacity());
    m_fade.setEndValue(target);
    m_fade.start();
}

void HeroPhoto::relayout()
{
    if (m_media)
        m_media->setGeometry(rect());
    placeBlock(false);
    if (m_chrome) {
        const QSizePolicy policy = m_chrome->sizePolicy();
        // A row of fixed size may give no size hint: its minimum is its size then.
        const QSize natural = m_chrome->sizeHint().expandedTo(m_chrome->minimumSize());
        m_chrome->setGeometry(HeroPhotoPlan::chromeFrame(size(), natural,
                                                         policy.horizontalPolicy() & QSizePolicy::ExpandFlag,
                                                         policy.verticalPolicy() & QSizePolicy::ExpandFlag));
    }
}

void HeroPhoto::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("photoMat")));
}

void HeroPhoto::resizeEvent(QResizeEvent*)
{
    relayout();
}

bool HeroPhoto::event(QEvent* event)
{
    // Another screen may map the block to other device pixels.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Move)
        m_block->dropBackdrop();
    // The controls asked for another size.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

bool HeroPhoto::eventFilter(QObject* watched, QEvent* event)
{
    if (m_media && watched == m_media && event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    // A widget inside the pictures shown, moved or resized paints where it lies now.
    if (m_media && watched != m_media && watched->parent() == m_media
        && (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize))
        m_block->dropBackdrop();
    // The block needs another height (a new mode, the compact form).
    if (watched == m_holder && event->type() == QEvent::LayoutRequest)
        placeBlock(false);
    return QWidget::eventFilter(watched, event);
}
