/*
 * Shows features as a page of headings and rows that open and close on a click. FeaturesTab holds
 * the features and the set of open ids, and relayout() turns both, with the width and text scale,
 * into one plan that it hands out to a FeatureRow per feature. A row only paints its share of the
 * plan and reports clicks; the click goes to toggle(), which changes the open set and lays out
 * again. Anything that affects the layout must therefore end in relayout().
 */
#include "BrevixUI/Features/FeaturesTab.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"

#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Controls/FocusRepaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Presents a row to assistive tools as a button that can expand. It stores nothing and asks the
// row each time, so its answers follow the row's current plan.
class FeatureRowAccessible : public QAccessibleWidget {
public:
    explicit FeatureRowAccessible(FeatureRow* row) : QAccessibleWidget(row, QAccessible::Button) {}

    FeatureRow* row() const { return static_cast<FeatureRow*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return row()->feature().name;
        case QAccessible::Description:
            // The longer text is read out only while the row is open, as it is painted only then.
            return row()->isOpen() ? row()->feature().summary + u' ' + row()->feature().how : row()->feature().summary;
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = row()->isOpen();
        s.collapsed = !row()->isOpen();
        return s;
    }

    QStringList actionNames() const override { return QStringList{pressAction()}; }

    void doAction(const QString& action) override
    {
        // click() emits clicked just as the mouse does, so the tab's toggle() runs for assistive
        // tools too.
        if (action == pressAction())
            row()->click();
    }
};

QAccessibleInterface* makeFeatureRowAccessible(QObject* object)
{
    // The cast is unchecked, so this factory must be given nothing but a FeatureRow.
    return new FeatureRowAccessible(static_cast<FeatureRow*>(object));
}

double textScale(const DefaultsStore& store)
{
    return TextScale::factor(store);
}

}

FeatureRow::FeatureRow(const Feature& feature, DefaultsStore& store, QWidget* parent)
    : QAbstractButton(parent)
    , m_feature(feature)
{
    ControlAccessibility::add("FeatureRow", makeFeatureRowAccessible);
    setObjectName(QStringLiteral("feature.") + feature.id);
    // Reached by Tab; a click never takes the keyboard from where it was.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    FocusRepaint::follow(this, this);
    Tip::attach(this, TipContent::exempt(QStringLiteral("the row shows its own name and summary, and opens on a click")),
                store);
}

QString FeatureRow::fillToken() const
{
    // Pressed is tested before hover, because a row held down by the mouse is usually hovered as
    // well.
    if (isDown())
        return QStringLiteral("controlRest");
    if (m_hovering)
        return QStringLiteral("rowLift");
    return QStringLiteral("well");
}

void FeatureRow::setPlan(const FeatureRowPlan& plan)
{
    const bool wasOpen = m_plan.open;
    m_plan = plan;
    // Rounds outwards to whole pixels so no part of the planned row is cut off: a top of 10.4 and
    // a bottom of 60.6 become 10 and 61.
    setGeometry(plan.rect.toAlignedRect());
    update();
    // Announced after m_plan is replaced, so a tool that asks for the state in reply gets the new
    // one. The flags set here name what changed, not the new values; both are set because expanded
    // and collapsed always flip together.
    if (wasOpen != plan.open) {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void FeatureRow::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painting is in the row's own coordinates, from 0,0, so the positions in the plan must be
    // relative to the row, unlike plan.rect, which places it in the tab.
    const QRectF area(rect());
    ControlPaint::fillRounded(painter, area, FeatureRowPlan::radius, colours(fillToken()));
    if (hasFocus())
        ControlPaint::focusRing(painter, area, FeatureRowPlan::radius, colours.accent());
    m_plan.name.paint(painter, m_plan.nameAt, colours(QStringLiteral("text1")));
    m_plan.summary.paint(painter, m_plan.summaryAt, colours(QStringLiteral("text2")));
    if (m_plan.chip)
        FeaturePieces::paint(painter, colours, *m_plan.chip);
    if (m_plan.divider)
        painter.fillRect(*m_plan.divider, colours(QStringLiteral("border")));
    if (m_plan.open)
        m_plan.how.paint(painter, m_plan.howAt, colours(QStringLiteral("text2")));
    FeaturePieces::paint(painter, colours, m_plan.caps);
    FeaturePieces::paint(painter, colours, m_plan.chevron);
}

void FeatureRow::keyPressEvent(QKeyEvent* event)
{
    // Handled here without calling the base class, so one press gives one click. Other keys, Space
    // among them, keep the standard button behaviour.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void FeatureRow::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FeatureRow::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

FeaturesTab::FeaturesTab(DefaultsStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("features.tab"));
    // Gives width() a usable value for a layout made before the tab has been sized by its parent.
    resize(defaultWidth, 0);
    connect(&TextScale::notifier(), &TextScale::Notifier::overrideChanged, this, [this] { relayout(); });
    m_store.observe(TextScale::key, this, [this] { relayout(); });
}

void FeaturesTab::setFeatures(const QList<Feature>& features)
{
    // The open ids are left alone, so a feature that drops out of the list and later returns is
    // open again if it was before.
    m_features = features;
    relayout();
}

void FeaturesTab::toggle(const QString& id)
{
    // remove() returns true only if the id was in the set, so one call both tests and closes;
    // otherwise the row is opened.
    if (!m_open.remove(id))
        m_open.insert(id);
    relayout();
    // Sent after the layout, so a listener that asks for sizeHint() gets the new height.
    emit openChanged();
}

QSize FeaturesTab::sizeHint() const
{
    return QSize(defaultWidth, int(std::ceil(m_plan.height)));
}

void FeaturesTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the width affects the plan. relayout() raises the minimum height, which can bring a
    // resize back here; the unchanged width stops that from looping.
    if (width() != m_laidOutWidth)
        relayout();
}

void FeaturesTab::relayout()
{
    m_laidOutWidth = width();
    m_plan = FeaturesTabPlan::make(m_features, m_open, width(), textScale(m_store));

    // Rows are kept by id and moved, so focus and hover survive a search or a toggle.
    QSet<QString> shown;
    QWidget* previous = nullptr;
    for (const FeatureRowPlan& plan : std::as_const(m_plan.rows)) {
        shown.insert(plan.id);
        // A new id gets a null entry here, filled just below through the reference. Rows are found
        // by id alone, so ids must be unique or two plan rows would share one widget.
        FeatureRow*& row = m_rows[plan.id];
        if (!row) {
            // Every id in the plan must come from m_features, as the result is used directly.
            const auto feature = std::find_if(m_features.begin(), m_features.end(),
                                              [&plan](const Feature& f) { return f.id == plan.id; });
            row = new FeatureRow(*feature, m_store, this);
            // The id is copied because plan refers into m_plan, which the next relayout()
            // replaces.
            connect(row, &QAbstractButton::clicked, this, [this, id = plan.id] { toggle(id); });
        }
        // Placed before it is shown, so a new row does not appear at a default position first.
        row->setPlan(plan);
        row->show();
        // Tab follows the rows' order on the page.
        if (previous)
            QWidget::setTabOrder(previous, row);
        previous = row;
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        // The row may be the one whose click led here, so it is deleted later from the event loop,
        // and hidden now so it does not linger on the page.
        it.value()->deleteLater();
        it.value()->hide();
        it = m_rows.erase(it);
    }
    // Rounded up so a height of 412.3 gives 413 and the last row is not clipped.
    setMinimumHeight(int(std::ceil(m_plan.height)));
    updateGeometry();
    update();
}

void FeaturesTab::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the headings are drawn here; the rows are child widgets and paint themselves.
    for (const FeaturesTabPlan::Heading& heading : std::as_const(m_plan.headings))
        FeaturePieces::paint(painter, colours, heading.text);
}
