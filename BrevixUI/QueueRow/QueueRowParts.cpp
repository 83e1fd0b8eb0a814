#include "BrevixUI/QueueRow/QueueRowParts.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/StockControls.h"
#include "BrevixUI/QueueRow/SingleLine.h"
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

class ThumbnailAccessible : public QAccessibleWidget {
public:
    explicit ThumbnailAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    RowThumbnail* thumbnail() const { return static_cast<RowThumbnail*>(widget()); }
    QAccessible::Role role() const override { return thumbnail()->canOpen() ? QAccessible::Button : QAccessible::Graphic; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? thumbnail()->accessibleLabel() : QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override
    {
        return thumbnail()->canOpen() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            thumbnail()->open();
    }
};

}

RowTickBox::RowTickBox(QWidget* parent) : QCheckBox(parent)
{
    // The list is one Tab stop, its rows none: the keys tick and open rows at the list's cursor,
    // and a click never takes the keyboard from where it is.
    setFocusPolicy(Qt::NoFocus);
}

void RowTickBox::setSide(double side)
{
    if (side == m_side)
        return;
    m_side = side;
    update();
}

QRectF RowTickBox::boxRect() const
{
    return QRectF((width() - m_side) / 2, (height() - m_side) / 2, m_side, m_side);
}

QColor RowTickBox::edge(const ThemedColor& colours)
{
    return WCAG::quietestReaching(colours(QStringLiteral("canvas")), colours(QStringLiteral("text1")), StockControls::edgeContrast);
}

bool RowTickBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void RowTickBox::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.4);
    const QRectF box = boxRect();
    // The tick and the corners keep their proportions as the box grows with the text.
    const double s = box.width() / side;
    if (isChecked()) {
        ControlPaint::fillRounded(painter, box, radius * s, BrevixTokens::controlOn());
        QPainterPath tick;
        tick.moveTo(box.left() + 4 * s, box.center().y());
        tick.lineTo(box.left() + 7 * s, box.bottom() - 4.5 * s);
        tick.lineTo(box.right() - 3.5 * s, box.top() + 4.5 * s);
        painter.setPen(QPen(Qt::white, 2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    } else {
        ControlPaint::fillRounded(painter, box, radius * s, colours(QStringLiteral("fieldSurface")));
        ControlPaint::strokeInside(painter, box, radius * s, std::max(1.0, s), edge(colours));
    }
    // The band 1 px off the box; a keyline, where the band would not part from the box's green
    // or its edge, fills that gap.
    if (hasFocus())
        ControlPaint::focusRing(painter, box.adjusted(-3, -3, 3, 3), radius * s + 2, colours.accent(),
                                {{isChecked() ? BrevixTokens::controlOn() : edge(colours)}, {}});
}

RowThumbnail::RowThumbnail(QWidget* parent) : QWidget(parent)
{
    ControlAccessibility::add("RowThumbnail",
                              [](QObject* object) -> QAccessibleInterface* { return new ThumbnailAccessible(static_cast<QWidget*>(object)); });
    setFocusPolicy(Qt::NoFocus);
}

void RowThumbnail::setImage(const std::optional<QImage>& image)
{
    m_image = image;
    update();
}

void RowThumbnail::setSource(std::function<QImage()> source)
{
    m_source = std::move(source);
    update();
}

std::optional<QImage> RowThumbnail::shownImage() const
{
    if (!m_source)
        return m_image;
    const QImage picture = m_source();
    return picture.isNull() ? std::nullopt : std::optional<QImage>(picture);
}

void RowThumbnail::setFileName(const QString& fileName)
{
    m_fileName = fileName;
}

void RowThumbnail::setActions(std::function<void()> onOpen, std::function<void(Qt::KeyboardModifiers)> onClick)
{
    m_onOpen = std::move(onOpen);
    m_onClick = std::move(onClick);
    // Opened from the keyboard at the list's cursor; the thumbnail itself is no Tab stop.
    if (m_onOpen)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QString RowThumbnail::accessibleLabel() const
{
    return m_onOpen ? QStringLiteral("Open ") + singleLine(m_fileName) : QString();
}

void RowThumbnail::open()
{
    if (m_onOpen)
        m_onOpen();
}

void RowThumbnail::keyPressEvent(QKeyEvent* event)
{
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (opens && m_onOpen && event->modifiers() == Qt::NoModifier) {
        m_onOpen();
        return;
    }
    event->ignore();
}

// The thumbnail takes its clicks, so the line under it never sees them.
void RowThumbnail::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        event->ignore();
}

void RowThumbnail::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (rect().contains(event->position().toPoint()) && m_onClick)
        m_onClick(event->modifiers());
}

// The second click of a double-click is taken and ignored: the first already opened.
void RowThumbnail::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        event->ignore();
}

void RowThumbnail::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(rect());
    QPainterPath clip;
    clip.addRoundedRect(square, radius, radius);
    painter.setClipPath(clip);
    painter.fillRect(square, colours(QStringLiteral("photoMat")));
    const std::optional<QImage> picture = shownImage();
    if (picture && !picture->isNull()) {
        // Fill the square, the aspect ratio kept and the overflow cropped.
        const QSizeF image = picture->size();
        const double scale = std::max(square.width() / image.width(), square.height() / image.height());
        const QSizeF drawn = image * scale;
        painter.drawImage(QRectF(square.center().x() - drawn.width() / 2, square.center().y() - drawn.height() / 2,
                                 drawn.width(), drawn.height()),
                          *picture);
    }
    painter.setClipping(false);
    // Along the inside of the picture, which may show anything: the band between keylines of
    // white and near-black where the picture may meet it.
    if (hasFocus())
        ControlPaint::focusRing(painter, square, radius, colours.accent(), {FocusRing::anyPicture(), {}});
}
