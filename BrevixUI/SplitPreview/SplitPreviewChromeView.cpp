/*
 * Builds the controls over the split preview once, then shows, hides and places them by a plan
 * worked out afresh at each change. setState() and setPictures() store what they are given and
 * both end in apply(), which makes the plan, updates the widgets and calls place(). Clicks alter
 * no state here: they go out through the callbacks in m_actions, and the controls follow when
 * setState() brings the new state. Until pictures have been reported, m_originalReadable is empty
 * and the plan shows nothing.
 */
#include "BrevixUI/SplitPreview/SplitPreviewChromeView.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/CropBar/CropBarButton.h"
#include "BrevixUI/CropBar/StageBar.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Look/MeasuringSpinner.h"
#include "BrevixUI/SplitPreview/StagePictureLoader.h"
#include "BrevixUI/SplitPreview/ViewSegControl.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/UIFont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>

#include <cmath>

namespace {

constexpr int fadeMs = 200;
const QString compareSymbol = QStringLiteral("rectangle.lefthalf.inset.filled");

double textFactor(const DefaultsStore& store)
{
    return TextScale::factor(store);
}

// The row of controls; floating, it lies on the shared "onMedia" capsule of the bars over a
// picture. It tells everything inside whether it is docked. The arrow over it.
class ChromeBar : public QWidget
{
public:
    ChromeBar(bool docked, QWidget* parent) : QWidget(parent), m_docked(docked)
    {
        setObjectName(QStringLiteral("preview.bar"));
        // Read back by the controls inside, as ChromeRule does with barDocked() when it picks its
        // colour.
        setBarDocked(this, docked);
        PointerCursor::attach(this, QCursor(Qt::ArrowCursor));
        auto* row = new QHBoxLayout(this);
        const int padding = int(SplitPreviewChrome::barPadding);
        row->setContentsMargins(padding, padding, padding, padding);
        row->setSpacing(int(SplitPreviewChrome::barSpacing));
        // The bar keeps to its size hint, so it shrinks and grows as controls are hidden, shown or
        // enlarged.
        row->setSizeConstraint(QLayout::SetFixedSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_docked)
            return; // docked: no backdrop
        QPainter painter(this);
        stageBarCapsule(painter, QRectF(rect()),
            BrevixTokens::color(QStringLiteral("onMedia"), DesignEnvironment::values(this).isDark()));
    }

private:
    bool m_docked;
};

// The thin rule between the crop button and the second control: 1 wide with 2 clear either side,
// 4 short of the row above and below; as tall as the row, whose buttons grow with the text.
class ChromeRule : public QWidget
{
public:
    explicit ChromeRule(QWidget* parent) : QWidget(parent)
    {
        setFixedWidth(5);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    QSize sizeHint() const override { return {5, int(SplitPreviewChrome::controlSide)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor fill = barDocked(this) ? DesignEnvironment::values(this).colors()(QStringLiteral("borderStrong"))
                                            : QColor::fromRgbF(1, 1, 1, 0.18f);
        // In a row 32 tall the rule is 24 high, from 4 to 28.
        painter.fillRect(QRectF(2, 4, 1, height() - 8), fill);
    }
};

// The one-line notice on its capsule.
class ChromeNotice : public QWidget
{
public:
    ChromeNotice(DefaultsStore& store, QWidget* parent) : QWidget(parent), m_store(store)
    {
        setObjectName(QStringLiteral("preview.notice"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // No layout holds the notice, so it sizes itself to the text. The words are painted by hand,
    // so they must also be given as the accessible name for assistive tools to find them.
    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        resize(sizeHint());
        update();
    }
    QString text() const { return m_text; }

    QSize sizeHint() const override
    {
        // Rounded up so that part of a pixel does not cut the last letter: an advance of 200.3
        // plus 24 of padding gives a width of 225.
        const UIFont f = textFont();
        return QSize(int(std::ceil(f.advance(m_text) + 2 * SplitPreviewChrome::noticePadX)),
            int(std::ceil(f.height() + 2 * SplitPreviewChrome::noticePadY)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(BrevixTokens::color(QStringLiteral("onMedia"), DesignEnvironment::values(this).isDark()));
        const QRectF r(rect());
        painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        const UIFont f = textFont();
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.851f));
        // The top padding plus the ascent gives the baseline the text stands on.
        f.draw(painter, QPointF(SplitPreviewChrome::noticePadX, SplitPreviewChrome::noticePadY + f.ascent()), m_text);
    }

private:
    // Made anew at each call, so measuring and painting both use the text size of the moment; a
    // factor of 1.5 gives 19.5.
    UIFont textFont() const { return UIFont(13 * textFactor(m_store)); }

    DefaultsStore& m_store;
    QString m_text;
};

}

// The controls are created in the order they stand in the row: crop, rule, compare, measure,
// spinner. The loader may be null; then setState() requests no pictures and the chrome stays empty
// until setPictures() is called.
SplitPreviewChromeView::SplitPreviewChromeView(DefaultsStore& store, Config config, Actions actions,
    StagePictureLoader* loader, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_config(config)
    , m_actions(std::move(actions))
    , m_loader(loader)
{
    MainThread::require("SplitPreviewChromeView");
    setObjectName(config.docked ? QStringLiteral("preview.chrome.docked") : QStringLiteral("preview.chrome"));
    if (m_loader) {
        // A loader without a parent is adopted and dies with the chrome; one that has a parent
        // stays with its owner.
        if (!m_loader->parent())
            m_loader->setParent(this);
        connect(m_loader, &StagePictureLoader::loaded, this, &SplitPreviewChromeView::setPictures);
    }

    const bool docked = config.docked;
    m_bar = new ChromeBar(docked, this);
    auto* row = static_cast<QHBoxLayout*>(m_bar->layout());
    // The buttons' 13-point glyphs, and their frames, follow the text size themselves.
    const auto button = [&](const QString& symbol, const QString& name, std::function<void()> action) {
        auto* b = new CropBarButton(symbol, QString(), std::move(action), store, m_bar);
        b->setAccessibleName(name);
        row->addWidget(b);
        return b;
    };
    // Each callback is tested before use, since calling an empty std::function throws.
    m_crop = button(QStringLiteral("crop"), QStringLiteral("Crop this picture"), [this] {
        if (m_actions.onCrop)
            m_actions.onCrop();
    });
    m_crop->setObjectName(QStringLiteral("preview.crop"));
    Tip::attach(m_crop, TipContent::exempt(QStringLiteral("the crop glyph is universal and read at a glance")), store);
    m_rule = new ChromeRule(m_bar);
    row->addWidget(m_rule);
    m_compare = button(compareSymbol, QStringLiteral("Compare before and after"), [this] { flipCompare(); });
    m_compare->setObjectName(QStringLiteral("preview.compare"));
    m_compare->setCheckable(true);
    // Looks and reads like the compare toggle but is a button of its own: it cannot be checked,
    // and it asks for a measurement as well. The plan has one value for the second control, so the
    // two are not shown together.
    m_measure = button(compareSymbol, QStringLiteral("Compare before and after"), [this] { startMeasure(); });
    m_measure->setObjectName(QStringLiteral("preview.measure"));
    Tip::attach(m_measure, TipContent(QStringLiteral("Compare")), store);
    m_spinner = new MeasuringSpinner(docked, m_bar);
    row->addWidget(m_spinner);
    // It stands in for a button of the row, and grows as they do.
    m_spinner->setGrowth(textFactor(store));
    TextScale::follow(m_spinner, store, [this] { m_spinner->setGrowth(textFactor(m_store)); });

    // The control reads the segment from m_state when asked and only reports a choice, so it needs
    // the refresh() in apply() to follow a new state.
    m_switch = new ViewSegControl(store,
        ViewSegControl::Binding{[this] { return m_state.segment; },
            [this](ViewSegment segment) {
                if (m_actions.setSegment)
                    m_actions.setSegment(segment);
            }},
        this);
    m_notice = new ChromeNotice(store, this);
    // Hidden explicitly, since Qt would otherwise show them along with the chrome. It also lets
    // isVisibleTo() in place() tell which ones the plan has turned on.
    for (QWidget* w : std::initializer_list<QWidget*>{m_bar, m_crop, m_rule, m_compare, m_measure, m_spinner, m_switch,
             m_notice})
        w->hide();

    if (config.escapeAnchor) {
        m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // Works wherever the focus is in the window. Qt activates neither of two enabled shortcuts
        // with the same key in one window, so only one chrome there should have the escape anchor.
        m_escape->setContext(Qt::WindowShortcut);
        connect(m_escape, &QShortcut::activated, this, [this] {
            if (m_actions.onClose)
                m_actions.onClose();
        });
    }
    apply();
}

SplitPreviewChrome::Inputs SplitPreviewChromeView::inputs() const
{
    SplitPreviewChrome::Inputs in;
    // The fallback does not decide anything in apply(), which makes a plan from these inputs only
    // once the value is known.
    in.originalReadable = m_originalReadable.value_or(false);
    in.resultReady = m_resultReady;
    in.comparing = m_state.comparing;
    in.measuring = m_state.measuring;
    in.alreadyOptimal = m_state.item.alreadyOptimal;
    in.failed = m_state.item.status.kind == ItemStatus::Kind::failed;
    // An action counts as offered when its callback is set.
    in.offersCrop = bool(m_actions.onCrop);
    in.croppable = AppModelFraming::canCrop(m_state.item);
    in.offersMeasure = bool(m_actions.onMeasure);
    in.docked = m_config.docked;
    in.showsBar = m_config.showsBar;
    return in;
}

void SplitPreviewChromeView::setState(const State& state)
{
    m_state = state;
    if (m_loader) {
        StagePictures::Request request;
        request.item = state.item;
        request.hold = state.hold;
        // Only another item or hold loads again; turning the comparison on or off does not.
        // m_state and m_requested are set before the call, so a loader that answers at once finds
        // the new state in place.
        if (request != m_requested) {
            m_requested = request;
            m_loader->load(request);
        }
    }
    apply();
}

void SplitPreviewChromeView::setPictures(const StagePictures::Pictures& pictures)
{
    // From here on the value is known: a missing original is stored as false, which gives an empty
    // plan just as not knowing does.
    m_originalReadable = pictures.original.has_value();
    m_resultReady = pictures.result.has_value();
    apply();
}

void SplitPreviewChromeView::apply()
{
    // Nothing until the pictures are known; an unreadable original shows nothing either.
    const SplitPreviewChrome::Plan next =
        m_originalReadable ? SplitPreviewChrome::plan(inputs()) : SplitPreviewChrome::Plan();
    // Compared before m_plan is overwritten. The signal waits until the end, so that listeners
    // find the controls already updated and placed.
    const bool changed = !(next == m_plan);
    m_plan = next;

    // While the search has the focus, Escape is left to it.
    if (m_escape)
        m_escape->setEnabled(!m_state.searchIsFocused);

    m_crop->setVisible(m_plan.cropButton);
    m_rule->setVisible(m_plan.divider);
    const bool on = m_state.comparing;
    m_compare->setVisible(m_plan.second == SplitPreviewChrome::Second::compareToggle);
    m_compare->setOn(on);
    m_compare->setChecked(on);
    Tip::attach(m_compare, TipContent(on ? QStringLiteral("Hide") : QStringLiteral("Compare")), m_store);
    m_measure->setVisible(m_plan.second == SplitPreviewChrome::Second::measureButton);
    m_spinner->setVisible(m_plan.second == SplitPreviewChrome::Second::spinner);
    m_bar->setVisible(m_plan.bar);

    m_switch->refresh();
    reveal(m_switch, m_plan.viewSwitch, m_switchShown);
    // Set before the reveal and before place(), which reads the size the new text needs. Without a
    // notice the old text stays in the hidden widget.
    if (m_plan.notice)
        static_cast<ChromeNotice*>(m_notice)->setText(*m_plan.notice);
    reveal(m_notice, m_plan.notice.has_value(), m_noticeShown);
    place();
    if (changed) {
        updateGeometry();
        emit planChanged();
    }
}

// wasShown is the caller's own flag for this widget and is updated here. It lets repeated calls to
// apply() pass without starting the fade again. Only appearing is animated; hiding is immediate.
void SplitPreviewChromeView::reveal(QWidget* widget, bool shown, bool& wasShown)
{
    if (shown == wasShown)
        return;
    wasShown = shown;
    if (!shown) {
        widget->hide();
        return;
    }
    const EnvironmentValues env = DesignEnvironment::values(this);
    // Nobody sees a fade while the chrome is off screen, and Motion may give no animation for this
    // environment; in both cases the widget simply appears.
    if (isVisible() && Motion::animation(MotionSpec{fadeMs, QEasingCurve::OutQuad}, env))
        Motion::showWith(widget, MotionTransition::fade(MotionSpec{fadeMs, QEasingCurve::OutQuad}), env);
    else
        widget->show();
}

void SplitPreviewChromeView::place()
{
    const QSizeF area(size());
    // Asks whether the bar would show if the chrome did, so it is also placed before the chrome
    // first comes on screen.
    if (m_bar->isVisibleTo(this)) {
        m_bar->adjustSize();
        m_bar->setGeometry(
            SplitPreviewChrome::barFrame(area, QSizeF(m_bar->sizeHint()), m_config.docked).toAlignedRect());
    }
    if (m_plan.viewSwitch)
        m_switch->setGeometry(SplitPreviewChrome::switchFrame(area, QSizeF(m_switch->sizeHint())).toAlignedRect());
    if (m_plan.notice)
        m_notice->setGeometry(
            SplitPreviewChrome::noticeFrame(area, QSizeF(m_notice->sizeHint()), m_plan.noticeLifted).toAlignedRect());
    // Floating over the picture, only what it draws takes presses; the rest reaches the stage and
    // the canvas under it (a press the notice lets through goes on to the chrome's parent).
    if (!m_config.docked) {
        // Built last, from the frames just set: a mask made from earlier ones would cut off a
        // control that has moved or grown.
        QRegion mask;
        for (QWidget* w : std::initializer_list<QWidget*>{m_bar, m_switch, m_notice})
            if (w->isVisibleTo(this))
                mask += w->geometry();
        // An empty mask would mean "no mask": keep one pixel outside the widget instead.
        setMask(mask.isEmpty() ? QRegion(-1, -1, 1, 1) : mask);
    }
}

void SplitPreviewChromeView::setComparing(bool on)
{
    if (m_actions.setComparing)
        m_actions.setComparing(on);
}

void SplitPreviewChromeView::flipCompare()
{
    // Starts from m_state and not from the button's own checked mark, which apply() sets again
    // from that state.
    setComparing(!m_state.comparing);
}

void SplitPreviewChromeView::startMeasure()
{
    // Comparing is asked for first, because measuring without comparing still offers the measure
    // button. With both on, canMeasure() is false, so the button goes and, if there is a crop
    // button, the spinner takes its place.
    setComparing(true);
    if (m_actions.onMeasure)
        m_actions.onMeasure();
}

QSize SplitPreviewChromeView::sizeHint() const
{
    // Docked, the chrome takes only the room of its bar, and none without one. That is why apply()
    // calls updateGeometry() when the plan changes.
    if (m_config.docked)
        return m_plan.bar ? m_bar->sizeHint() : QSize(0, 0);
    return QWidget::sizeHint();
}

void SplitPreviewChromeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SplitPreviewChromeView::event(QEvent* event)
{
    // Qt posts this when a child's size hint changes, for instance as buttons grow with the text.
    // The chrome has no layout of its own to answer it, so it places its children again.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}
