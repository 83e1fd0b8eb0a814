/*
 * Shows a file mark as a clickable symbol and opens a popup panel with its sentence. The click
 * signal leads to toggle(), which either closes the visible panel or builds a new one from the
 * stored message, remedy label and callback, then sizes, places and shows it. Panels delete
 * themselves on closing, and the guarded pointer to the current one becomes null when that
 * happens. The symbol's side comes from the button's font, so a font change alters both the size
 * hint and the drawing.
 */
#include "BrevixUI/PictureMarks/FileMarkButton.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/PictureMarks/FileMarkPanel.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

FileMarkButton::FileMarkButton(DefaultsStore& defaults, const FileMark& mark, const std::optional<QString>& remedyLabel,
                               std::function<void()> onRemedy, QWidget* parent)
    : QAbstractButton(parent), m_defaults(defaults), m_mark(mark), m_remedyLabel(remedyLabel),
      m_onRemedy(std::move(onRemedy))
{
    setObjectName(QStringLiteral("queue.row.mark"));
    setFocusPolicy(Qt::TabFocus); // a click never takes the focus
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(mark.spokenText());
    AppFont::apply(this, symbolSize, defaults); // the symbol follows the text size
    connect(this, &QAbstractButton::clicked, this, &FileMarkButton::toggle);
}

bool FileMarkButton::isShowing() const
{
    return m_panel && m_panel->isVisible();
}

// A font sized in points reports a pixel size of -1, so the unscaled 15 is used when there is no
// positive pixel size.
double FileMarkButton::symbolPixels() const
{
    return font().pixelSize() > 0 ? font().pixelSize() : symbolSize;
}

QSize FileMarkButton::sizeHint() const
{
    // The larger of the two wins: a 15 px symbol gets a 20 px box, while a 22.5 px symbol is
    // rounded up to 23 and fills its own.
    const int side = std::max(minimumHitBox, int(std::ceil(symbolPixels())));
    return QSize(side, side);
}

void FileMarkButton::changeEvent(QEvent* event)
{
    // The size hint depends on the font, so the layout must be told to ask for it again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

void FileMarkButton::toggle()
{
    if (isShowing()) {
        m_panel->close();
        return;
    }
    // A closed panel is deleted only when control returns to the event loop, so a hidden one may
    // still be here; it is let go before the pointer is reused.
    if (m_panel)
        m_panel->deleteLater();
    m_panel = new FileMarkPanel(m_defaults, m_mark.message, m_remedyLabel, m_onRemedy, this);
    m_panel->setAttribute(Qt::WA_DeleteOnClose);
    m_panel->setOpener(this);
    // The placement below is worked out from the panel's size, so the size has to be settled
    // first.
    m_panel->adjustSize();
    // Under the mark, inside the work area (above it when there is no room below).
    m_panel->move(WindowPlacement::popUpRect(*this, m_panel->size(), panelGap).topLeft());
    m_panel->show();
}

void FileMarkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = symbolPixels();
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    FileMarkSymbol::paint(painter, box, m_mark.kind, colours(FileMark::colourToken(m_mark.kind)));
    if (hasFocus()) {
        painter.setPen(QPen(colours.brand(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box.adjusted(-2, -2, 2, 2));
    }
}

void FileMarkSymbol::paint(QPainter& painter, const QRectF& box, FileMark::Kind kind, const QColor& colour)
{
    // A filled disc with its sign cut out, like the symbol font's filled circles.
    const double s = box.width();
    const QPointF c = box.center();
    QPainterPath sign;
    QPainterPathStroker stroker;
    stroker.setWidth(s * 0.12);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath line;
    switch (kind) {
    case FileMark::Kind::good:
        line.moveTo(c + QPointF(-0.22 * s, 0.01 * s));
        line.lineTo(c + QPointF(-0.06 * s, 0.17 * s));
        line.lineTo(c + QPointF(0.22 * s, -0.15 * s));
        break;
    case FileMark::Kind::warning:
        line.moveTo(c + QPointF(0, -0.24 * s));
        line.lineTo(c + QPointF(0, 0.06 * s));
        // The dot of the exclamation mark is already a filled shape, so it goes straight into the
        // sign; only open lines need the stroker.
        sign.addEllipse(c + QPointF(0, 0.22 * s), 0.07 * s, 0.07 * s);
        break;
    case FileMark::Kind::skipped:
        line.moveTo(c + QPointF(-0.22 * s, 0));
        line.lineTo(c + QPointF(0.22 * s, 0));
        break;
    case FileMark::Kind::failed:
        line.moveTo(c + QPointF(-0.16 * s, -0.16 * s));
        line.lineTo(c + QPointF(0.16 * s, 0.16 * s));
        line.moveTo(c + QPointF(0.16 * s, -0.16 * s));
        line.lineTo(c + QPointF(-0.16 * s, 0.16 * s));
        break;
    }
    // An open line has no area to subtract, so it is first turned into the outline of its thick
    // stroke and then merged with the dot, if there is one.
    sign = sign.united(stroker.createStroke(line));
    QPainterPath disc;
    disc.addEllipse(box);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(disc.subtracted(sign));
    painter.restore();
}
