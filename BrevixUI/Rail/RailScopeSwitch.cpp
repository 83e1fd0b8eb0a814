/*
 * Builds and paints a two-segment switch between the whole batch and one picture, with a line
 * naming that picture. State flows one way: setState() pushes titles, checked flags and the name
 * into the children, while a click or an arrow key only calls onChoose and leaves the checked
 * flags alone. The owner therefore has to answer a choice with a new setState() before the switch
 * shows it. Segments and name line measure themselves with the scaled font and cope with less room
 * when they paint, by shrinking or cutting the text.
 */
#include "BrevixUI/Rail/RailScopeSwitch.h"

#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Shadow.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* scopeSwitchSource = "BrevixUI/OwnSettingsViews";

// The track the two segments sit on.
class ScopeTrack : public QWidget {
public:
    explicit ScopeTrack(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ThemedColor colours = DesignEnvironment::values(this).colors();
        ControlPaint::fillRounded(painter, rect(), RailScopeSwitch::trackRadius, colours(QStringLiteral("controlRest")));
    }
};

}

// The base class gets the press handler, wrapped so that it checks the thread and accepts an empty
// onChoose.
RailScopeSegment::RailScopeSegment(RailScope scope, std::function<void(RailScope)> onChoose, DefaultsStore& store,
                                   QWidget* parent)
    : RailButtonBase([scope, onChoose = std::move(onChoose)] {
                         MainThread::require(scopeSwitchSource);
                         if (onChoose)
                             onChoose(scope);
                     },
                     store, parent),
      m_scope(scope)
{
    // The checked flag is the only record of the choice, read back by isChosen(). Since
    // nextCheckState() does nothing, only setState() changes it.
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(exemption)), store);
}

void RailScopeSegment::setState(const QString& title, bool chosen)
{
    // Only a new title can change the size hint, so the layout is left alone when the words stay
    // the same.
    if (text() != title) {
        setText(title);
        updateGeometry();
    }
    // Qt announces the checked state's change to assistive technology itself.
    setChecked(chosen);
    // The switch is one Tab stop, on the chosen segment.
    setFocusPolicy(chosen ? Qt::TabFocus : Qt::NoFocus);
    update();
}

UIFont RailScopeSegment::fullFont() const
{
    return TextScale::appFont(titleSize, Tokens::FontWeight::medium, false, store());
}

UIFont RailScopeSegment::titleFont(double width) const
{
    const UIFont full = fullFont();
    const double needed = full.advance(text());
    // A title that fits keeps the full font, and so does an empty one, which also keeps a zero out
    // of the division below.
    if (needed <= width || needed <= 0)
        return full;
    // Shrinks in proportion to the room: a 16 pixel font needing 100 in a width of 80 becomes
    // 12.8. In a width of 40 the result would be 6.4, so the floor of half the size, 8, applies.
    const double size = std::max(full.pixelSize() / 2, full.pixelSize() * width / needed);
    return UIFont(size, Tokens::FontWeight::medium);
}

QSize RailScopeSegment::sizeHint() const
{
    const UIFont font = fullFont();
    return {int(std::ceil(font.advance(text()))), std::max(minimumHeight, int(std::ceil(font.height())))};
}

QSize RailScopeSegment::minimumSizeHint() const
{
    // No minimum width, so the layout may squeeze a segment below its title's width; titleFont()
    // then shrinks the words. The height still follows the full font.
    return {0, std::max(minimumHeight, int(std::ceil(fullFont().height())))};
}

void RailScopeSegment::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const QRectF box = rect();
    QColor ink = colours(QStringLiteral("text2"));
    FocusRing::Side fill; // a surface, or the brand
    if (isChosen() && m_scope == RailScope::batch) {
        // The small shadow: its radius is half the token's blur, drawn as a soft offset edge.
        const Tokens::ShadowSpec& shadow = colours.shadow(Tokens::e1Shadow);
        ControlPaint::fillRounded(painter, box.translated(shadow.x, shadow.y).adjusted(-shadow.blur / 4, 0, shadow.blur / 4, 0),
                                  tileRadius, Shadow::color(shadow));
        // The tile stops short of the bottom by the shadow's offset, which leaves a strip inside
        // the widget's own bounds for the shadow to show in.
        ControlPaint::fillRounded(painter, box.adjusted(0, 0, 0, -shadow.y), tileRadius, colours(QStringLiteral("panel")));
        ink = colours(QStringLiteral("text1"));
    } else if (isChosen()) {
        ControlPaint::fillRounded(painter, box, tileRadius, colours.brand());
        ink = colours.onBrand();
        // The focus ring is told that it borders the brand colour; for the other states this side
        // keeps its default.
        fill = {colours.brand()};
    }
    ControlPaint::textLine(painter, titleFont(box.width()), box, text(), ink, true);
    if (hasFocus())
        ControlPaint::focusRing(painter, box, tileRadius, colours.accent(), {fill, {}});
}

RailScopeName::RailScopeName(DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_store(store)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ContractProbe::tag(this, QStringLiteral("rail.scope.name"), QString());
    // The font is worked out afresh on each call, so a new text size needs only a new layout and a
    // repaint.
    TextScale::follow(this, store, [this] {
        updateGeometry();
        update();
    });
}

// The spoken name and the probe's tag carry the name as given; only measuring and drawing go
// through drawable().
void RailScopeName::setFileName(const QString& name)
{
    m_fileName = name;
    setAccessibleName(QStringLiteral("Editing ") + name);
    ContractProbe::tag(this, QStringLiteral("rail.scope.name"), name);
    updateGeometry();
    update();
}

QString RailScopeName::drawable(const QString& name)
{
    QString shown = name;
    for (QChar& c : shown) {
        // The line and paragraph separators are not in the control category, so they are tested by
        // themselves. Each character is replaced one for one: a tab between "a" and "b" becomes a
        // single space.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return shown;
}

// Hides QWidget::font(): within this class, font() means the scaled UIFont and not the widget's
// QFont.
UIFont RailScopeName::font() const
{
    return TextScale::appFont(textSize, Tokens::FontWeight::semibold, false, m_store);
}

QSize RailScopeName::sizeHint() const
{
    const UIFont f = font();
    return {int(std::ceil(f.advance(drawable(m_fileName)))), int(std::ceil(f.height()))};
}

QSize RailScopeName::minimumSizeHint() const
{
    // With no minimum width a long name cannot widen the rail; paintEvent() cuts it to the width
    // it gets.
    return {0, int(std::ceil(font().height()))};
}

void RailScopeName::paintEvent(QPaintEvent*)
{
    const UIFont f = font();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(DesignEnvironment::values(this).colors()(QStringLiteral("text1")));
    // Centres the line, then goes down to its baseline: a height of 20 with a line of 14 and an
    // ascent of 11 gives 3 + 11 = 14.
    const double baseline = (height() - f.height()) / 2 + f.ascent();
    // Right-to-left names are still laid out from the leading edge, cut in the middle.
    f.draw(painter, QPointF(0, baseline), f.elided(drawable(m_fileName), Qt::ElideMiddle, width()));
}

RailScopeSwitch::RailScopeSwitch(int count, std::optional<QString> fileName, RailScope scope,
                                 std::function<void(RailScope)> onChoose, DefaultsStore& store, QWidget* parent)
    : QWidget(parent)
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(lineSpacing);

    m_track = new ScopeTrack(content);
    m_track->setAccessibleName(QStringLiteral("Settings for"));
    auto* row = new QHBoxLayout(m_track);
    row->setContentsMargins(trackInset, trackInset, trackInset, trackInset);
    row->setSpacing(segmentSpacing);
    m_all = new RailScopeSegment(RailScope::batch, onChoose, store, m_track);
    m_picture = new RailScopeSegment(RailScope::picture, onChoose, store, m_track);
    row->addWidget(m_all, 1);
    row->addWidget(m_picture, 1);
    for (RailScopeSegment* segment : {m_all, m_picture}) {
        segment->setProperty("ownsArrowKeys", true); // the window's arrows leave them to the switch
        segment->installEventFilter(this);
    }
    stack->addWidget(m_track);

    m_name = new RailScopeName(store, content);
    stack->addWidget(m_name);

    m_group = new RailGroup(QStringLiteral("Settings for"), std::nullopt, std::nullopt, content, store, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_group);

    // The first state takes the same path as later ones, and comes last because it needs both
    // segments and the name line to exist.
    setState(count, std::move(fileName), scope);
}

bool RailScopeSwitch::eventFilter(QObject* watched, QEvent* event)
{
    // The filter handles key presses on the two segments only; everything else takes the usual
    // course.
    if (event->type() != QEvent::KeyPress || (watched != m_all && watched != m_picture))
        return QWidget::eventFilter(watched, event);
    // Left and Home choose all the pictures, Right and End this picture; the keyboard goes along.
    RailScopeSegment* target = nullptr;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Home:
        target = m_all;
        break;
    case Qt::Key_Right:
    case Qt::Key_End:
        target = m_picture;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // A key towards the segment already chosen, or towards a disabled one, does nothing but is
    // still consumed below, so it cannot move the focus elsewhere.
    if (target->isEnabled() && !target->isChosen()) {
        // The segment not chosen has the policy Qt::NoFocus, which stops Tab and clicks but not a
        // direct setFocus(). The click then reports the choice just as a press of the mouse does.
        target->setFocus(Qt::OtherFocusReason);
        target->click();
    }
    return true;
}

QString RailScopeSwitch::allTitle(int count)
{
    // Zero takes the numbered form too: "All 0 pictures".
    return count == 1 ? QStringLiteral("All pictures") : QStringLiteral("All %1 pictures").arg(count);
}

void RailScopeSwitch::setState(int count, std::optional<QString> fileName, RailScope scope)
{
    MainThread::require(scopeSwitchSource);
    m_all->setState(allTitle(count), scope == RailScope::batch);
    m_picture->setState(QStringLiteral("This picture"), scope == RailScope::picture);
    const bool showsName = scope == RailScope::picture && fileName.has_value();
    if (showsName)
        m_name->setFileName(*fileName);
    // While hidden, the line keeps the last name it was given, so its fileName() alone does not
    // tell whether a name is shown.
    m_name->setVisible(showsName);
}
