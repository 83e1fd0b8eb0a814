/*
 * Draws a row of icon buttons and routes a click to one of three callbacks with the id of the
 * picked watermark. setPicked changes the stored watermark and the row's enabled state together,
 * and Qt passes that state down to the icons as an enabled change. An icon answers it in
 * changeEvent by choosing its cursor and dropping or restoring its hover fill. A click comes back
 * through act, which reads the id at that moment.
 */
#include "BrevixUI/WatermarkChooser/WatermarkActionsRow.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

WatermarkActionIcon::WatermarkActionIcon(const QString& symbol, const QString& help, const QString& identifier,
                                         bool danger, std::function<void()> action, DefaultsStore& store,
                                         QWidget* parent)
    : RailButtonBase(std::move(action), store, parent), m_symbol(symbol), m_danger(danger)
{
    setObjectName(identifier);
    setAccessibleName(help);
    setFixedSize(sizeHint());
    // The fixed size is a copy of sizeHint, so it has to be set again when the text scale alters
    // boxSide.
    TextScale::follow(this, store, [this] {
        setFixedSize(sizeHint());
        update();
    });
    // The choice goes by symbol name: an icon with another symbol gets its help text as the tip.
    // The accessible name is set either way.
    const bool readAtAGlance = symbol == QLatin1String("pencil") || symbol == QLatin1String("trash");
    Tip::attach(this, readAtAGlance ? TipContent::exempt(QString::fromLatin1(glanceExemption)) : TipContent(help), store);
    // changeEvent runs only on a change, so the first cursor is set here.
    followState();
}

double WatermarkActionIcon::boxSide() const
{
    // Rounded up so the square never cuts into the clear edge: a 16 px glyph gives 24, an 18.5 px
    // glyph gives 26.5 and so 27.
    return std::max(side, std::ceil(TextScale::appFont(glyphSize, Tokens::FontWeight::regular, false, store()).pixelSize() + 8));
}

QColor WatermarkActionIcon::glyphColor() const
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    // The danger flag matters only while hovered; at rest Delete has the same ink as its
    // neighbours.
    if (showsHover())
        return colors(m_danger ? QStringLiteral("dangerInk") : QStringLiteral("text1"));
    return colors(RailInkSurface::quietInkToken(RailInkSurface::of(this)));
}

void WatermarkActionIcon::setFillAmount(double amount)
{
    m_fill = amount;
    update();
}

void WatermarkActionIcon::hoverDidChange()
{
    // The name must match the Q_PROPERTY, through which the fade reaches setFillAmount.
    easeTowardsHover("fillAmount", fadeMs);
    if (!isEnabled())
        setFillAmount(0);
}

void WatermarkActionIcon::changeEvent(QEvent* event)
{
    RailButtonBase::changeEvent(event);
    // Enabling or disabling under a still pointer need not bring a hover change, so the fill is
    // set here directly: gone when disabled, full when enabled with the pointer already inside.
    if (event->type() == QEvent::EnabledChange) {
        followState();
        if (!isEnabled())
            setFillAmount(0);
        else if (isHovering())
            setFillAmount(1);
    }
}

void WatermarkActionIcon::followState()
{
    // The pointing hand only over an icon that would act.
    PointerCursor::attach(this, isEnabled() ? std::optional<QCursor>(Qt::PointingHandCursor) : std::nullopt);
}

void WatermarkActionIcon::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double edge = boxSide();
    const QRectF box(0, 0, edge, edge);
    // Tests the enabled state as well as the amount, so a fade still under way cannot show on a
    // disabled icon.
    if (m_fill > 0 && isEnabled()) {
        QColor fill = colors(QStringLiteral("controlRest"));
        // Scales the colour's own alpha instead of replacing it: a token at 0.5 with the fade half
        // done is painted at 0.25.
        fill.setAlphaF(float(fill.alphaF() * m_fill));
        ControlPaint::fillRounded(painter, box, radius, fill);
    }
    const double glyph = TextScale::appFont(glyphSize, Tokens::FontWeight::regular, false, store()).pixelSize();
    // Disabled, the glyph is dimmed as the platform dims a plain button.
    painter.setOpacity(!isEnabled() ? 0.4 : isDown() ? 0.7 : 1);
    // Centred in the box: a 16 px glyph in a 24 px square starts at 12 - 8 = 4.
    SymbolImage::paint(painter, m_symbol, QRectF(edge / 2 - glyph / 2, edge / 2 - glyph / 2, glyph, glyph),
                       Tokens::FontWeight::regular, glyphColor());
    // Back to full, so the focus ring is not dimmed along with a pressed glyph.
    painter.setOpacity(1);
    if (hasFocus())
        ControlPaint::focusRing(painter, box, radius, colors.accent());
}

WatermarkActionsRow::WatermarkActionsRow(std::optional<SavedWatermark> picked, Act onEdit, Act onDuplicate,
                                         Act onDelete, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_onEdit(std::move(onEdit)), m_onDuplicate(std::move(onDuplicate)),
      m_onDelete(std::move(onDelete))
{
    ContractProbe::tag(this, QStringLiteral("rail.watermark.actions"), QString());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, spaceAbove, 0, 0);
    row->setSpacing(spacing);
    // The lambdas capture the row and read its members when clicked, so a later setPicked needs no
    // new connections.
    m_edit = new WatermarkActionIcon(QStringLiteral("pencil"), QStringLiteral("Edit"), QStringLiteral("rail.watermark.edit"),
                                     false, [this] { act(m_onEdit); }, store, this);
    m_duplicate = new WatermarkActionIcon(QStringLiteral("square.on.square"), QStringLiteral("Duplicate"),
                                          QStringLiteral("rail.watermark.duplicate"), false,
                                          [this] { act(m_onDuplicate); }, store, this);
    m_delete = new WatermarkActionIcon(QStringLiteral("trash"), QStringLiteral("Delete"),
                                       QStringLiteral("rail.watermark.delete"), true, [this] { act(m_onDelete); },
                                       store, this);
    row->addWidget(m_edit);
    row->addWidget(m_duplicate);
    row->addWidget(m_delete);
    row->addStretch(1);
    // Comes last so that the starting enabled state is applied with the icons already in place.
    setPicked(std::move(picked));
}

void WatermarkActionsRow::setPicked(std::optional<SavedWatermark> picked)
{
    // Stored before enabling, so code that runs during the enabled change already sees the new
    // watermark.
    m_picked = std::move(picked);
    setEnabled(m_picked.has_value());
}

void WatermarkActionsRow::act(const Act& what)
{
    // Checked again: a click that arrives as the row is disabled does nothing.
    if (m_picked && what)
        what(m_picked->id);
}
