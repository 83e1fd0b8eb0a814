/*
 * Swaps a painted name for a line edit and back, in one widget. begin() loads the shown name into
 * the field and gives it the keyboard; commit() and cancel() are the two ways out, and both clear
 * m_isEditing before closeField() moves the focus. A commit passes through committedName() to the
 * owner's closure and leaves m_customName alone, so a new name shows only after the owner sends it
 * back through setValues(). Painting, mouse handling and draft() all switch on m_isEditing.
 */
#include "BrevixUI/QueueRow/RenameableName.h"

#include "BrevixUI/Look/KeyboardHome.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/QueueRow/SingleLine.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Spoken as "Name" with the shown name as its value.
class NameAccessible : public QAccessibleWidget {
public:
    explicit NameAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto* name = static_cast<const RenameableName*>(widget());
        if (kind == QAccessible::Name)
            return QStringLiteral("Name");
        if (kind == QAccessible::Value)
            return singleLine(name->shownName());
        return QAccessibleWidget::text(kind);
    }
};

}

QString shownName(const QString& fileName, const std::optional<QString>& customName)
{
    if (customName)
        return *customName;
    // Only the last extension goes; a name whose only dot leads it (".profile") keeps it.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // "archive.tar.gz" has its last dot at 11 and gives "archive.tar"; without a dot the index is
    // -1 and the whole name stays.
    return dot > 0 ? fileName.left(dot) : fileName;
}

// With "beach.jpg" and the custom name "Sea", the draft " Sea " returns "Sea", an empty draft
// returns none, and "beach" returns "beach" as a custom name.
std::optional<QString> committedName(const QString& draft, const QString& shown,
                                     const std::optional<QString>& customName)
{
    const QString trimmed = singleLine(draft).trimmed();
    // Both sides are flattened because the field was filled with flattened text. A custom name
    // holding a line break thus counts as unchanged and is returned as it was, break included.
    if (trimmed == singleLine(shown).trimmed())
        return customName;
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

RenameableName::RenameableName(DefaultsStore& store, Commit onRename, std::function<void()> onBegan, QWidget* parent)
    : QWidget(parent), m_store(store), m_onRename(std::move(onRename)), m_onBegan(std::move(onBegan)),
      m_field(new QLineEdit(this))
{
    ControlAccessibility::add("RenameableName",
                              [](QObject* object) -> QAccessibleInterface* { return new NameAccessible(static_cast<QWidget*>(object)); });
    m_field->setFrame(false);
    m_field->setAccessibleName(QStringLiteral("New name"));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->hide();
    // Escape and the loss of focus reach the field, not this widget, so they are caught by a
    // filter.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::returnPressed, this, &RenameableName::commit);
    Tip::attach(this, TipContent::exempt(exemption()), store);
    ControlEnvironment::follow(this, [this](const EnvironmentValues&) { placeField(); });
    TextScale::follow(this, store, [this] {
        placeField();
        updateGeometry();
        update();
    });
    placeField();
}

// The same size and weight as the name font in planQueueRow(), whose height sets the name's box;
// change both together.
UIFont RenameableName::font() const
{
    return TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store);
}

void RenameableName::setValues(const QString& fileName, const std::optional<QString>& customName, bool beginRequested)
{
    // Compared before the member is overwritten. Only a step from false to true begins: requests
    // of true, true, false, true begin on the first and the fourth, so the owner must drop the
    // request before asking again.
    const bool rises = beginRequested && !m_beginRequested;
    const bool changed = fileName != m_fileName || customName != m_customName;
    m_fileName = fileName;
    m_customName = customName;
    m_beginRequested = beginRequested;
    if (changed) {
        refreshTip();
        updateGeometry();
        update();
    }
    // Before the first show the show itself begins.
    if (rises && m_shownOnce)
        begin();
}

QString RenameableName::shownName() const
{
    return ::shownName(m_fileName, m_customName);
}

// The live text while editing; afterwards what the last commit read, untrimmed, or the shown name
// after a cancel.
QString RenameableName::draft() const
{
    return m_isEditing ? m_field->text() : m_draft;
}

void RenameableName::refreshTip()
{
    if (Tip* tip = Tip::of(this))
        tip->setContent(m_customName ? TipContent(QStringLiteral("Saved as ") + singleLine(*m_customName))
                                     : TipContent::exempt(exemption()));
}

// The owner is told last, when the field is already visible and has been given the focus. The
// connection to the keyboard's home outlives the edit, so it is made unique for later renames, and
// commit() ignores the signal when nothing is being edited.
void RenameableName::begin()
{
    m_draft = shownName();
    m_isEditing = true;
    m_field->setText(singleLine(m_draft));
    m_field->selectAll();
    placeField();
    m_field->show();
    m_field->setFocus(Qt::OtherFocusReason);
    // The keyboard leaving for the batch (a drop) ends the rename as leaving the field does.
    if (KeyboardHome* home = KeyboardHome::of(this))
        connect(home, &KeyboardHome::leaving, this, &RenameableName::commit, Qt::UniqueConnection);
    update();
    if (m_onBegan)
        m_onBegan();
}

void RenameableName::commit()
{
    // Return ends editing, so the loss of focus that follows finds nothing to commit.
    if (!m_isEditing)
        return;
    // Cleared before the field closes: moving the focus sends a FocusOut that calls commit()
    // again, and the owner would otherwise get the name twice.
    m_isEditing = false;
    m_draft = m_field->text();
    const std::optional<QString> name = committedName(m_draft, shownName(), m_customName);
    closeField();
    if (m_onRename)
        m_onRename(name);
}

// The owner's closure is not called, so the typed text is simply dropped.
void RenameableName::cancel()
{
    if (!m_isEditing)
        return;
    m_isEditing = false;
    m_draft = shownName();
    closeField();
}

void RenameableName::closeField()
{
    // Ended from the keyboard: the keyboard goes back to the batch, on this row, before the field
    // hides (hiding would hand it to the next Tab stop, another row's tick box).
    if (m_field->window()->focusWidget() == m_field)
        KeyboardHome::returnFrom(this);
    m_field->hide();
    update();
}

bool RenameableName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel();
            // Consumed here, so Escape goes no further than the rename. FocusOut is passed on
            // below, since the line edit needs it too.
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            // A context menu on the field or another window coming forward is not leaving it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                commit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Sets font and colours as well as position, so it runs again on a change of environment, text
// scale or size. A widget of 112 by 26 puts the field at (6, 4), 100 by 18.
void RenameableName::placeField()
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    m_field->setFont(font().widgetFont());
    QPalette palette = m_field->palette();
    // Clear, so that the surface painted by paintEvent() shows through.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colours(QStringLiteral("text1")));
    m_field->setPalette(palette);
    m_field->setTextMargins(0, 0, 0, 0);
    m_field->setGeometry(rect().marginsRemoved(contentMargins()));
}

// Measures the shown name, not the draft, so typing does not change the hint. Rounded up to whole
// pixels so the text is not cut: 80.3 by 16.2 becomes 93 by 25 with the margins.
QSize RenameableName::sizeHint() const
{
    const UIFont text = font();
    const QMargins m = contentMargins();
    return {int(std::ceil(text.advance(singleLine(shownName())))) + m.left() + m.right(),
            int(std::ceil(text.height())) + m.top() + m.bottom()};
}

void RenameableName::resizeEvent(QResizeEvent*)
{
    placeField();
}

void RenameableName::showEvent(QShowEvent*)
{
    if (m_shownOnce)
        return;
    // Later shows return above, so hiding a row and showing it again does not restart a rename
    // still marked as requested.
    m_shownOnce = true;
    if (m_beginRequested && !m_isEditing)
        begin();
}

// An ignored mouse event goes on to the parent widget. While editing it stays accepted, so a click
// on the border around the field does not reach the row.
void RenameableName::mousePressEvent(QMouseEvent* event)
{
    if (!m_isEditing)
        event->ignore();
}

void RenameableName::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_isEditing)
        event->ignore();
}

void RenameableName::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_isEditing)
        event->ignore();
}

void RenameableName::paintEvent(QPaintEvent*)
{
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the surface and border are painted here; the field, a child, draws its own text over
    // them.
    if (m_isEditing) {
        const QRectF surface = QRectF(rect());
        ControlPaint::fillRounded(painter, surface, radius, colours(QStringLiteral("fieldSurface")));
        ControlPaint::strokeInside(painter, surface, radius, 1, colours(QStringLiteral("fieldBorder")));
        return;
    }
    // The same rectangle the field fills, so the text keeps its place when editing begins.
    ControlPaint::textLine(painter, font(), QRectF(rect().marginsRemoved(contentMargins())), singleLine(shownName()),
                           colours(QStringLiteral("text1")), false);
}
