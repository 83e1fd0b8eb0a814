#include "BrevixUI/ActivityPanel/ActivityPanel.h"

#include "BrevixUI/RailControls/RailGhostButton.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/MeasuringSpinner.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Thumbnails/PictureThumbnailDecoder.h"
#include "BrevixUI/Thumbnails/ThumbnailDecodePool.h"
#include "BrevixUI/WatchCenter/WatchCenter.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QConicalGradient>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

using Weight = Tokens::FontWeight;

constexpr double ringSide = 120;
constexpr double ringLine = 9;
constexpr int thumbSide = 28;
constexpr int thumbPixels = 56;

QColor ink(const QWidget* widget, const QString& token)
{
    return DesignEnvironment::values(widget).colors()(token);
}

QColor accentInk(const QWidget* widget)
{
    const EnvironmentValues env = DesignEnvironment::values(widget);
    return env.designKitTheme.accentInk(env.isDark());
}

double scaleOf(const DefaultsStore& store)
{
    return TextScale::effectivePercent(TextScale::storedPercent(store)) / 100.0;
}

UIFont styleFont(double size, double scale, Weight weight = Weight::regular, bool mono = false, double tracking = 0)
{
    return UIFont(size * scale, weight, mono, tracking * scale);
}

// One line in a box of `height`, its face centred vertically.
void drawLine(QPainter& painter, const UIFont& face, double x, double top, double height, const QString& text)
{
    face.draw(painter, QPointF(x, top + (height - face.height()) / 2 + face.ascent()), text);
}

// Wrapped lines of a notice within `lineWidth`; answers the height they take.
double wrapped(const UIFont& face, const QString& text, double lineWidth, QPainter* painter = nullptr, QPointF at = {})
{
    QTextLayout layout(text, face.widgetFont());
    QFont exact = face.loadedFont();
    layout.setFont(exact);
    const double magnify = face.magnification();
    layout.beginLayout();
    double y = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth * magnify);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    if (painter) {
        painter->save();
        painter->translate(at);
        painter->scale(1 / magnify, 1 / magnify);
        layout.draw(painter, QPointF(0, 0));
        painter->restore();
    }
    return y / magnify;
}

}

// ---- Foot buttons ----

FootButton::FootButton(const QString& title, const QString& symbol, DefaultsStore& store, QWidget* parent)
    : QAbstractButton(parent), m_store(store), m_symbol(symbol)
{
    setText(title);
    setAccessibleName(title);
    // One Tab stop; a click never takes the focus.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    Tip::attach(this, TipContent::exempt(QStringLiteral("the button shows its own word")), store);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
}

void FootButton::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

double FootButton::scale() const
{
    return scaleOf(m_store);
}

QSize FootButton::sizeHint() const
{
    const double s = scale();
    return QSize(80, int(std::ceil(8 + 15 * s + 4 + styleFont(11, s, Weight::semibold).height() + 8)));
}

void FootButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void FootButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

void FootButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.7);
    const QRectF plate = QRectF(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink(this, m_hovering ? QStringLiteral("rowLift") : QStringLiteral("controlRest")));
    painter.drawRoundedRect(plate, 8, 8);
    if (hasFocus()) {
        QPen ring(accentInk(this), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(plate.adjusted(1, 1, -1, -1), 7, 7);
    }
    const double s = scale();
    const double symbolSide = 15 * s;
    const QImage image = SymbolImage::make(m_symbol, symbolSide, Weight::medium,
                                           ink(this, m_hovering ? QStringLiteral("text1") : QStringLiteral("text2")),
                                           devicePixelRatioF());
    const UIFont label = styleFont(11, s, Weight::semibold);
    const double top = (height() - (symbolSide + 4 + label.height())) / 2;
    if (!image.isNull())
        painter.drawImage(QRectF((width() - symbolSide) / 2, top, symbolSide, symbolSide), image);
    painter.setPen(ink(this, QStringLiteral("text1")));
    const QString word = label.elided(text(), Qt::ElideRight, width() - 8);
    drawLine(painter, label, (width() - label.advance(word)) / 2, top + symbolSide + 4, label.height(), word);
}

// ---- The panel ----

struct ActivityPanel::Layout
{
    double scale = 1;
    double headerRow = 0;
    double cell = 0;
    double header = 0;
    double compressing = 0;
    double clipboard = 0;
    double clipboardNotice = 0;
    double refusedNotice = 0;
    double heading = 0;
    double recentRow = 0;
    double recent = 0;
    double foot = 0;
    double total = 0;
};

ActivityPanel::ActivityPanel(WatchCenter& center, ClipboardCenter& clipboard, DefaultsStore& store, bool animated,
                             Actions actions, std::shared_ptr<ThumbnailExecutor> executor, QWidget* parent)
    : QWidget(parent)
    , m_center(center)
    , m_clipboard(clipboard)
    , m_store(store)
    , m_animated(animated)
    , m_actions(std::move(actions))
    , m_executor(executor ? std::move(executor) : ThumbnailDecodePool::shared())
    , m_owner(quint64(reinterpret_cast<quintptr>(this)))
    , m_ring(new QVariantAnimation(this))
    , m_runner(new QVariantAnimation(this))
    , m_breath(new QVariantAnimation(this))
    , m_block(new QVariantAnimation(this))
    , m_rows(new QVariantAnimation(this))
    , m_gone(std::make_shared<std::atomic<bool>>(false))
    , m_open(new FootButton(QStringLiteral("Open"), QStringLiteral("arrow.up.forward.square"), store, this))
    , m_pause(new FootButton(QStringLiteral("Pause"), QStringLiteral("pause"), store, this))
    , m_settings(new FootButton(QStringLiteral("Settings"), QStringLiteral("gearshape"), store, this))
    , m_undo(new RailGhostButton(QStringLiteral("Undo"), {}, store, this))
    , m_spinner(new MeasuringSpinner(true, this))
{
    setObjectName(QStringLiteral("activityPanel"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_spinner->setObjectName(QStringLiteral("activity.spinner"));
    m_spinner->setAccessibleName(QStringLiteral("Compressing"));
    setFixedWidth(panelWidth);
    m_open->setObjectName(QStringLiteral("activity.open"));
    m_pause->setObjectName(QStringLiteral("activity.pause"));
    m_settings->setObjectName(QStringLiteral("activity.settings"));
    m_undo->setObjectName(QStringLiteral("activity.undo"));
    m_undo->setFocusPolicy(Qt::TabFocus);
    Tip::attach(m_undo, TipContent::exempt(QStringLiteral("the button shows its own word")), store);
    setTabOrder(m_undo, m_open);
    setTabOrder(m_open, m_pause);
    setTabOrder(m_pause, m_settings);

    connect(m_open, &QAbstractButton::clicked, this, [this] {
        if (m_actions.open)
            m_actions.open();
    });
    connect(m_settings, &QAbstractButton::clicked, this, [this] {
        if (m_actions.settings)
            m_actions.settings();
    });
    connect(m_pause, &QAbstractButton::clicked, this, [this] {
        // One switch for all automatic work: the watch centre stores it, the clipboard follows it.
        m_center.setPaused(!m_center.isPaused());
        m_clipboard.refreshWatching();
        replan();
    });
    connect(m_undo, &QAbstractButton::clicked, this, [this] { m_clipboard.undo(); });

    // The moving parts. The arc's animation eases out; the runner sweeps linearly and starts
    // again; the halo swells and subsides.
    m_ring->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_ring, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        update();
    });
    m_runner->setStartValue(0.0);
    m_runner->setEndValue(1.0);
    m_runner->setDuration(1400);
    m_runner->setLoopCount(-1);
    connect(m_runner, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        update();
    });
    m_breath->setKeyValueAt(0, 1.0);
    m_breath->setKeyValueAt(0.5, 1.35);
    m_breath->setKeyValueAt(1, 1.0);
    m_breath->setDuration(2200);
    m_breath->setEasingCurve(QEasingCurve::InOutSine);
    m_breath->setLoopCount(-1);
    connect(m_breath, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_halo = value.toDouble();
        update();
    });

    // The compressing block and the rows come and go in one short ease-out move each.
    for (QVariantAnimation* move : {m_block, m_rows}) {
        move->setDuration(ActivityMotion::durationMs);
        move->setEasingCurve(QEasingCurve::OutCubic);
    }
    connect(m_block, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_blockProgress = value.toDouble();
        place();
        update();
    });
    // Gone: the runner that swept on while the block left stops.
    connect(m_block, &QAbstractAnimation::finished, this, [this] { startMotion(false); });
    m_rows->setStartValue(0.0);
    m_rows->setEndValue(1.0);
    connect(m_rows, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_rowsProgress = value.toDouble();
        place();
        update();
    });

    const auto queue = [this] { scheduleReplan(); };
    for (auto signal : {&WatchCenter::imagesTodayChanged, &WatchCenter::savedTodayChanged,
                        &WatchCenter::watchedCountChanged, &WatchCenter::inFlightChanged,
                        &WatchCenter::originalTodayChanged, &WatchCenter::bestSavingTodayChanged,
                        &WatchCenter::recentChanged, &WatchCenter::refusedChanged})
        connect(&m_center, signal, this, queue);
    for (auto signal : {&ClipboardCenter::currentChanged, &ClipboardCenter::historyChanged,
                        &ClipboardCenter::savedTotalChanged, &ClipboardCenter::imagesTotalChanged,
                        &ClipboardCenter::lastKeptChanged, &ClipboardCenter::accessDeniedChanged,
                        &ClipboardCenter::isRunningChanged, &ClipboardCenter::canUndoChanged})
        connect(&m_clipboard, signal, this, queue);
    connect(&m_store, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == DefaultsKeys::automaticPaused)
            scheduleReplan();
    });
    TextScale::follow(this, store, [this] {
        place();
        update();
    });
    connect(new EnvironmentWatcher(this), &EnvironmentWatcher::changed, this, [this] { update(); });
    replan();
}

ActivityPanel::~ActivityPanel()
{
    // Decodes still queued or running hand their results to nobody.
    m_gone->store(true);
}

bool ActivityPanel::reduceMotion() const
{
    return DesignEnvironment::values(this).reduceMotion;
}

double ActivityPanel::scale() const
{
    return scaleOf(m_store);
}

bool ActivityPanel::breathing() const
{
    return m_breath->state() == QAbstractAnimation::Running;
}

void ActivityPanel::scheduleReplan()
{
    if (m_replanQueued)
        return;
    m_replanQueued = true;
    QTimer::singleShot(0, this, [this] {
        if (m_replanQueued)
            replan();
    });
}

void ActivityPanel::replan()
{
    m_replanQueued = false;
    const ActivityPlan::Plan previous = m_plan;
    m_plan = ActivityPlan::plan(ActivityPlan::Facts::read(m_center, m_clipboard), clock());
    m_pause->setText(m_plan.pauseTitle);
    m_pause->setAccessibleName(m_plan.pauseTitle);
    m_pause->setSymbol(m_plan.pauseSymbol);
    setAccessibleDescription(m_plan.ring.accessibleName);
    if (!m_animated) {
        // Still renderings show the arc where it ends, shown or not.
        m_shown = m_plan.ring.fraction;
    } else if (m_onScreen && m_plan.ring.fraction != previous.ring.fraction) {
        m_ring->stop();
        if (!reduceMotion()) {
            m_ring->setDuration(500);
            m_ring->setStartValue(m_shown);
            m_ring->setEndValue(m_plan.ring.fraction);
            m_ring->start();
        } else {
            m_shown = m_plan.ring.fraction;
        }
    }
    if (m_onScreen && (m_plan.busy != previous.busy ||
                       m_plan.compressing.has_value() != previous.compressing.has_value()))
        startMotion(false);
    moveBlocks(previous);
    askThumbnails();
    place();
    update();
}

void ActivityPanel::moveBlocks(const ActivityPlan::Plan& previous)
{
    if (m_plan.compressing)
        m_blockText = *m_plan.compressing;
    if (!m_animated || !m_onScreen) {
        settleBlocks();
        return;
    }
    const double target = m_plan.compressing ? 1 : 0;
    const bool running = m_block->state() == QAbstractAnimation::Running;
    if (running ? m_block->endValue().toDouble() != target : m_blockProgress != target) {
        // Turned back half-way: from where it is now.
        m_block->stop();
        m_block->setStartValue(m_blockProgress);
        m_block->setEndValue(target);
        m_block->start();
    }
    // The rows move when the newest result changes; with reduced motion they change at once.
    const auto newest = [](const ActivityPlan::Plan& plan) {
        return plan.recent.isEmpty() ? QUuid() : plan.recent.first().entry.id;
    };
    if (reduceMotion()) {
        m_rows->stop();
        m_rowsFrom = m_plan.recent;
        m_rowsProgress = 1;
    } else if (newest(previous) != newest(m_plan)) {
        m_rows->stop();
        m_rowsFrom = previous.recent;
        m_rowsProgress = 0;
        m_rows->start();
    }
}

void ActivityPanel::settleBlocks()
{
    m_block->stop();
    m_rows->stop();
    m_blockProgress = m_plan.compressing ? 1 : 0;
    m_rowsFrom = m_plan.recent;
    m_rowsProgress = 1;
}

double ActivityPanel::compressingColumn() const
{
    return 12 + std::max(16.0, styleFont(13, scale(), Weight::medium).height()) + 8 + 4 + 12;
}

double ActivityPanel::recentRowHeight() const
{
    const double s = scale();
    return 6 + std::max(double(thumbSide), styleFont(13, s).height() + styleFont(11, s).height()) + 6;
}

ActivityMotion::BlockFrame ActivityPanel::compressingFrame() const
{
    return ActivityMotion::block(compressingColumn(), m_blockProgress, !reduceMotion());
}

ActivityMotion::RowsFrame ActivityPanel::recentFrame() const
{
    if (m_rowsProgress >= 1)
        return ActivityMotion::rows(m_plan.recent, m_plan.recent, recentRowHeight(), 1);
    return ActivityMotion::rows(m_rowsFrom, m_plan.recent, recentRowHeight(), m_rowsProgress);
}

void ActivityPanel::askThumbnails()
{
    // Once per output: a file that cannot be read keeps its "well" square.
    for (const ActivityPlan::RecentLine& line : std::as_const(m_plan.recent)) {
        const QString output = line.entry.output;
        if (output.isEmpty() || m_thumbs.contains(output))
            continue;
        m_thumbs.insert(output, QImage());
        ThumbnailWork work;
        work.key = ThumbnailJobKey{m_owner, int(qHash(output)), 0};
        work.withdrawn = m_gone;
        const QPointer<ActivityPanel> self(this);
        work.run = [self, output](const DecodeAdmission& admit) {
            ThumbnailRequest request;
            request.path = output;
            request.maxPixel = thumbPixels;
            const QImage image = PictureThumbnailDecoder().decode(request, admit);
            if (image.isNull())
                return;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, output, image] {
                if (!self)
                    return;
                self->m_thumbs.insert(output, image);
                self->update();
            });
        };
        m_executor->submit(std::move(work));
    }
}

ActivityPanel::Layout ActivityPanel::layout() const
{
    Layout l;
    const double s = l.scale = scale();
    const double h11 = styleFont(11, s).height();
    const double h13 = styleFont(13, s).height();
    l.headerRow = std::max({8.0, styleFont(15, s, Weight::semibold).height(), h11});
    l.cell = 6 + h11 + 1 + styleFont(13, s, Weight::semibold, true).height() + 6;
    l.header = 16 + l.headerRow + 8 + (8 + ringSide + 8) + 8 + l.cell + 16;
    if (m_blockProgress > 0)
        l.compressing = 1 + compressingFrame().height;
    l.heading = 12 + styleFont(11, s, Weight::semibold).height() + 6;
    if (m_plan.clipboard)
        l.clipboard = 1 + l.heading + 6 + std::max(h13 + h11, double(m_undo->sizeHint().height())) + 12;
    const double noticeWidth = panelWidth - 32;
    if (m_plan.clipboardNotice)
        l.clipboardNotice = wrapped(styleFont(11, s), m_plan.clipboardNotice->text, noticeWidth) + 12;
    if (m_plan.refusedNotice)
        l.refusedNotice = wrapped(styleFont(11, s), m_plan.refusedNotice->text, noticeWidth) + 12;
    l.recentRow = recentRowHeight();
    const ActivityMotion::RowsFrame rows = recentFrame();
    if (!rows.rows.isEmpty())
        l.recent = 1 + l.heading + rows.height + 8;
    l.foot = 12 + m_open->sizeHint().height() + 12;
    l.total = l.header + l.compressing + l.clipboard + l.clipboardNotice + l.refusedNotice + l.recent + 1 + l.foot;
    return l;
}

int ActivityPanel::contentHeight() const
{
    return int(std::ceil(layout().total));
}

QSize ActivityPanel::sizeHint() const
{
    return QSize(panelWidth, contentHeight());
}

void ActivityPanel::place()
{
    const Layout l = layout();
    setFixedHeight(int(std::ceil(l.total)));
    const double footTop = l.total - l.foot + 12;
    const double buttonWidth = (panelWidth - 24 - 12) / 3.0;
    const int buttonHeight = m_open->sizeHint().height();
    int index = 0;
    for (FootButton* button : {m_open, m_pause, m_settings}) {
        button->setGeometry(QRectF(12 + index * (buttonWidth + 6), footTop, buttonWidth, buttonHeight).toRect());
        ++index;
    }
    m_undo->setVisible(m_plan.clipboard && m_plan.clipboard->canUndo);
    // The spinner rides with the block's content and shows only inside the block's room.
    m_spinner->setVisible(m_blockProgress > 0);
    const double offset = m_blockProgress > 0 ? compressingFrame().offset : 0;
    const QRect spinner(16 - 8,
                        int(l.header + 1 + 12 - offset +
                            (std::max(16.0, styleFont(13, l.scale, Weight::medium).height()) - 32) / 2),
                        32, 32);
    m_spinner->setGeometry(spinner);
    const QRect room = QRectF(0, l.header + 1, panelWidth, std::max(0.0, l.compressing - 1)).toAlignedRect();
    if (offset > 0)
        m_spinner->setMask(QRegion(room.intersected(spinner).translated(-spinner.topLeft())));
    else
        m_spinner->clearMask();
    if (m_plan.clipboard) {
        const QSize undo = m_undo->sizeHint();
        const double rowTop = l.header + l.compressing + 1 + l.heading + 6;
        const double rowHeight = l.clipboard - (1 + l.heading + 6 + 12);
        m_undo->setGeometry(int(panelWidth - 16 - undo.width()), int(rowTop + (rowHeight - undo.height()) / 2),
                            undo.width(), undo.height());
    }
    updateGeometry();
}

void ActivityPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_onScreen = true;
    replan();
    // On screen, everything is already in its place; only later changes move.
    settleBlocks();
    place();
    startMotion(true);
}

void ActivityPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_onScreen = false;
    stopMotion();
    settleBlocks();
}

void ActivityPanel::startMotion(bool onShow)
{
    const bool still = reduceMotion();
    if (onShow) {
        // The arc grows from the top each time the panel comes on screen.
        m_ring->stop();
        m_shown = 0;
        if (m_animated && !still) {
            m_ring->setDuration(700);
            m_ring->setStartValue(0.0);
            m_ring->setEndValue(m_plan.ring.fraction);
            m_ring->start();
        } else {
            m_shown = m_plan.ring.fraction;
        }
    }
    if ((m_plan.compressing || m_blockProgress > 0) && !still) {
        if (m_runner->state() != QAbstractAnimation::Running)
            m_runner->start();
    } else {
        m_runner->stop();
        m_phase = 0; // at rest at the leading end
    }
    if (m_plan.busy && !still) {
        if (m_breath->state() != QAbstractAnimation::Running)
            m_breath->start();
    } else {
        m_breath->stop();
        m_halo = 1;
    }
    update();
}

void ActivityPanel::stopMotion()
{
    m_ring->stop();
    m_runner->stop();
    m_breath->stop();
    m_halo = 1;
}

void ActivityPanel::paintEvent(QPaintEvent*)
{
    const Layout l = layout();
    const double s = l.scale;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), ink(this, QStringLiteral("panel")));
    const QColor text1 = ink(this, QStringLiteral("text1"));
    const QColor text2 = ink(this, QStringLiteral("text2"));
    const QColor text3 = ink(this, QStringLiteral("text3"));
    const QColor border = ink(this, QStringLiteral("border"));
    const QColor well = ink(this, QStringLiteral("well"));
    const QColor danger = ink(this, QStringLiteral("dangerInk"));
    const QColor accent = accentInk(this);
    const auto rule = [&](double y) { painter.fillRect(QRectF(0, y, panelWidth, 1), border); };

    // Header: the live dot, the name and the status line.
    double y = 16;
    {
        const QColor dot = m_plan.live ? ink(this, QStringLiteral("success")) : text3;
        const QPointF centre(16 + 4, y + l.headerRow / 2);
        QColor halo = dot;
        halo.setAlphaF(0.22f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        const double haloRadius = 7 * m_halo;
        painter.drawEllipse(centre, haloRadius, haloRadius);
        painter.setBrush(dot);
        painter.drawEllipse(centre, 4, 4);
        const UIFont title = styleFont(15, s, Weight::semibold);
        painter.setPen(text1);
        const QString name = QStringLiteral("Tessary");
        drawLine(painter, title, 16 + 8 + 8, y, l.headerRow, name);
        const double statusLeft = 16 + 8 + 8 + title.advance(name) + 8;
        const UIFont small = styleFont(11, s);
        const QString status = small.elided(m_plan.status, Qt::ElideRight, panelWidth - 16 - statusLeft);
        painter.setPen(text2);
        drawLine(painter, small, panelWidth - 16 - small.advance(status), y, l.headerRow, status);
        y += l.headerRow + 8 + 8;
    }

    // The ring: a track, the arc clockwise from the top in the accent's save gradient, the figure.
    {
        const QRectF square((panelWidth - ringSide) / 2, y, ringSide, ringSide);
        const QRectF circle = square.adjusted(ringLine / 2, ringLine / 2, -ringLine / 2, -ringLine / 2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ink(this, QStringLiteral("controlRest")), ringLine, Qt::SolidLine, Qt::FlatCap));
        painter.drawEllipse(circle);
        if (!m_plan.ring.empty) {
            const double shown = std::clamp(m_shown, 0.0001, 1.0);
            const double reach = std::clamp(m_shown, 0.02, 1.0);
            const QList<QColor> stops =
                BrevixTokens::saveGradientStops(DesignEnvironment::values(this).designKitTheme.accent,
                                                BrevixTokens::ButtonState::rest);
            // Qt's conical gradient turns counter-clockwise from three o'clock: starting at the
            // top, its positions are mirrored so the colour runs clockwise along the arc.
            QConicalGradient gradient(circle.center(), 90);
            gradient.setColorAt(0, stops.value(0));
            gradient.setColorAt(std::max(0.0, 1 - reach), stops.value(stops.size() - 1));
            gradient.setColorAt(1, stops.value(0));
            if (reach < 1)
                gradient.setColorAt(std::max(0.0, 1 - reach - 0.0001), stops.value(stops.size() - 1));
            QPen arc(QBrush(gradient), ringLine, Qt::SolidLine, Qt::RoundCap);
            painter.setPen(arc);
            painter.drawArc(circle, 90 * 16, -int(std::round(shown * 360 * 16)));
        }
        const UIFont figure = styleFont(22, s, Weight::semibold, true);
        const UIFont caption = styleFont(11, s);
        const double block = figure.height() + 2 + caption.height();
        const double top = y + (ringSide - block) / 2;
        painter.setPen(m_plan.ring.empty ? text3 : accent);
        drawLine(painter, figure, (panelWidth - figure.advance(m_plan.ring.figure)) / 2, top, figure.height(),
                 m_plan.ring.figure);
        painter.setPen(text2);
        const QString captionText = caption.elided(m_plan.ring.caption, Qt::ElideRight, ringSide - 2 * ringLine - 4);
        drawLine(painter, caption, (panelWidth - caption.advance(captionText)) / 2, top + figure.height() + 2,
                 caption.height(), captionText);
        y += ringSide + 8 + 8;
    }

    // Three cells of equal width.
    {
        const double cellWidth = (panelWidth - 32 - 12) / 3.0;
        const UIFont label = styleFont(11, s);
        const UIFont value = styleFont(13, s, Weight::semibold, true);
        const QStringList labels{QStringLiteral("Images"), QStringLiteral("Folders"), QStringLiteral("Best")};
        const QStringList values{m_plan.images, m_plan.folders, m_plan.best};
        for (int i = 0; i < 3; ++i) {
            const QRectF cell(16 + i * (cellWidth + 6), y, cellWidth, l.cell);
            painter.setPen(Qt::NoPen);
            painter.setBrush(well);
            painter.drawRoundedRect(cell, 8, 8);
            painter.setPen(text2);
            drawLine(painter, label, cell.left() + 8, cell.top() + 6, label.height(),
                     label.elided(labels[i], Qt::ElideRight, cellWidth - 16));
            painter.setPen(text1);
            drawLine(painter, value, cell.left() + 8, cell.top() + 6 + label.height() + 1, value.height(),
                     value.elided(values[i], Qt::ElideRight, cellWidth - 16));
        }
        y = l.header;
    }

    // Compressing: the spinner's place, the count and the working bar.
    if (l.compressing > 0) {
        rule(y);
        const ActivityMotion::BlockFrame frame = compressingFrame();
        painter.save();
        painter.setClipRect(QRectF(0, y + 1, panelWidth, frame.height));
        painter.setOpacity(frame.opacity);
        const UIFont line = styleFont(13, s, Weight::medium);
        const double lineHeight = std::max(16.0, line.height());
        const double top = y + 1 + 12 - frame.offset;
        painter.setPen(text1);
        drawLine(painter, line, 16 + 16 + 8, top, lineHeight, m_blockText);
        const QRectF bar(16, top + lineHeight + 8, panelWidth - 32, 4);
        QPainterPath capsule;
        capsule.addRoundedRect(bar, 2, 2);
        painter.save();
        painter.setClipPath(capsule);
        painter.fillRect(bar, ink(this, QStringLiteral("controlRest")));
        const double w = bar.width();
        const QRectF runner(bar.left() + 1.3 * w * m_phase - 0.3 * w, bar.top(), 0.3 * w, bar.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignEnvironment::values(this).colors().brand());
        painter.drawRoundedRect(runner, 2, 2);
        painter.restore();
        painter.restore();
        y += l.compressing;
    }

    const UIFont heading = styleFont(11, s, Weight::semibold, false, 0.6);
    const auto drawHeading = [&](double top, const QString& text) {
        painter.setPen(text3);
        drawLine(painter, heading, 16, top + 12, heading.height(), text);
    };

    // The clipboard's last replacement.
    if (m_plan.clipboard) {
        rule(y);
        drawHeading(y + 1, QStringLiteral("ON THE CLIPBOARD"));
        const double top = y + 1 + l.heading + 6;
        const UIFont copied = styleFont(13, s);
        const UIFont sizes = styleFont(11, s);
        const UIFont saved = styleFont(11, s, Weight::semibold, true);
        const double rowHeight = l.clipboard - (1 + l.heading + 6 + 12);
        double right = panelWidth - 16;
        if (m_plan.clipboard->canUndo)
            right -= m_undo->sizeHint().width() + 8;
        const double savedWidth = saved.advance(m_plan.clipboard->savedLabel);
        painter.setPen(accent);
        drawLine(painter, saved, right - savedWidth, top, rowHeight, m_plan.clipboard->savedLabel);
        const double textWidth = std::max(0.0, right - savedWidth - 8 - 16);
        const double textTop = top + (rowHeight - copied.height() - sizes.height()) / 2;
        painter.setPen(text1);
        drawLine(painter, copied, 16, textTop, copied.height(),
                 copied.elided(QStringLiteral("Copied image"), Qt::ElideRight, textWidth));
        painter.setPen(text2);
        drawLine(painter, sizes, 16, textTop + copied.height(), sizes.height(),
                 sizes.elided(m_plan.clipboard->sizes, Qt::ElideRight, textWidth));
        y += l.clipboard;
    }

    const auto drawNotice = [&](const ActivityPlan::Notice& notice, double height) {
        painter.setPen(notice.danger ? danger : text3);
        wrapped(styleFont(11, s), notice.text, panelWidth - 32, &painter, QPointF(16, y));
        y += height;
    };
    if (m_plan.clipboardNotice)
        drawNotice(*m_plan.clipboardNotice, l.clipboardNotice);
    if (m_plan.refusedNotice)
        drawNotice(*m_plan.refusedNotice, l.refusedNotice);

    // The newest results, each where its move has it now, inside the rows' room.
    if (l.recent > 0) {
        rule(y);
        drawHeading(y + 1, QStringLiteral("SINCE LAUNCH"));
        const double rowsTop = y + 1 + l.heading;
        const ActivityMotion::RowsFrame rows = recentFrame();
        painter.save();
        painter.setClipRect(QRectF(0, rowsTop, panelWidth, rows.height));
        const UIFont name = styleFont(13, s);
        const UIFont source = styleFont(11, s);
        const UIFont percent = styleFont(11, s, Weight::semibold, true);
        const UIFont age = styleFont(11, s, Weight::regular, true);
        for (const ActivityMotion::RowFrame& row : std::as_const(rows.rows)) {
            const ActivityPlan::RecentLine& line = row.line;
            const double top = rowsTop + row.top;
            painter.setOpacity(row.opacity);
            const double inner = l.recentRow - 12;
            const QRectF thumb(16, top + 6 + (inner - thumbSide) / 2, thumbSide, thumbSide);
            QPainterPath corner;
            corner.addRoundedRect(thumb, 4, 4);
            const QImage image = m_thumbs.value(line.entry.output);
            painter.setPen(Qt::NoPen);
            if (image.isNull()) {
                painter.setBrush(well);
                painter.drawPath(corner);
            } else {
                // Filled and cropped, its proportions kept.
                painter.save();
                painter.setClipPath(corner, Qt::IntersectClip);
                const QSizeF size = QSizeF(image.size()).scaled(thumb.size(), Qt::KeepAspectRatioByExpanding);
                painter.drawImage(QRectF(thumb.center().x() - size.width() / 2, thumb.center().y() - size.height() / 2,
                                         size.width(), size.height()),
                                  image);
                painter.restore();
            }
            const double ageLeft = panelWidth - 16 - 34;
            painter.setPen(text2);
            drawLine(painter, age, panelWidth - 16 - age.advance(line.age), top + 6, inner, line.age);
            const double percentWidth = percent.advance(line.percent);
            painter.setPen(accent);
            drawLine(painter, percent, ageLeft - 8 - percentWidth, top + 6, inner, line.percent);
            const double textLeft = 16 + thumbSide + 8;
            const double textWidth = std::max(0.0, ageLeft - 8 - percentWidth - 8 - textLeft);
            const double textTop = top + 6 + (inner - name.height() - source.height()) / 2;
            painter.setPen(text1);
            drawLine(painter, name, textLeft, textTop, name.height(),
                     name.elided(line.entry.name, Qt::ElideMiddle, textWidth));
            painter.setPen(text2);
            drawLine(painter, source, textLeft, textTop + name.height(), source.height(),
                     source.elided(line.entry.source, Qt::ElideMiddle, textWidth));
        }
        painter.restore();
        y += l.recent;
    }

    rule(y);
}
