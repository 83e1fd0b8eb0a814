/*
 * Lays out two number fields, a link toggle and an Apply button, and keeps what they show in step
 * with a draft held as two texts. Typing goes through typed, which stores the text and may rewrite
 * the other one, then refresh recomputes the plan and updates the buttons, tip and tags. A valid
 * draft leaves through commit, and the committed size changes only when the owner answers with
 * setCommittedSize. The link state is not stored here but read through its binding each time a
 * plan is made, so the owner must call linkedDidChange after changing it elsewhere.
 */
#include "BrevixUI/RailControls/CustomSizeFields.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"
#include "DesignKit/Symbols/SymbolImage.h"
#include "DesignKit/ViewPattern/FieldEcho.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>

#include <cmath>

namespace {

// These controls ask for the quiet ink of "panel" whatever surface they sit on.
const QString quietToken = QStringLiteral("text3");

// A plain button drawn by its owner; it never toggles itself (the owner's binding decides).
class DrawnButton : public QAbstractButton {
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;

    DrawnButton(Painter paint, QWidget* parent) : QAbstractButton(parent), m_paint(std::move(paint))
    {
        // A click never takes the keyboard from a field; Tab still reaches the button.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    // QAbstractButton would flip its checked state here on each click. Left empty, the state
    // changes only through setChecked in refresh, which follows the binding.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, rect());
        if (hasFocus()) {
            const ThemedColor colors = DesignEnvironment::values(this).colors();
            ControlPaint::focusRing(painter, rect(), CustomSizePlan::linkRadius, colors.accent());
        }
    }

private:
    Painter m_paint;
};

QAccessibleInterface* makeRowAccessible(QObject* object)
{
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
}

UIFont applyFont(const DefaultsStore& store)
{
    const UIFont scaled = TextScale::appFont(CustomSizePlan::applySize, Tokens::FontWeight::semibold, false, store);
    // The scaled font supplies only its pixel size; the font is built again to add the tracking.
    // Measuring and painting both use this function, so the word fits the width reserved for it.
    return UIFont(scaled.pixelSize(), Tokens::FontWeight::semibold, false, CustomSizePlan::applyTracking);
}

}

CustomSizeFields::CustomSizeFields(qint64 width, qint64 height, RailBinding<bool> linked, Commit onCommit,
                                   DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_committed{width, height}, m_linked(std::move(linked)), m_onCommit(std::move(onCommit)),
      m_store(store)
{
    DesignKit::requireMainThread("CustomSizeFields");
    ControlAccessibility::add("CustomSizeFields", makeRowAccessible);
    setAccessibleName(QStringLiteral("Custom size"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The field holds no text of its own for this class: it reads m_widthText and hands edits to
    // typed, which must know which side they came from.
    m_widthField = new RailField(QStringLiteral("Width"), QStringLiteral("1920"),
                                 {[this] { return m_widthText; }, [this](const QString& text) { typed(Field::width, text); }},
                                 CustomSizePlan::fieldWidth, store, this);
    m_heightField = new RailField(QStringLiteral("Height"), QStringLiteral("1080"),
                                  {[this] { return m_heightText; },
                                   [this](const QString& text) { typed(Field::height, text); }},
                                  CustomSizePlan::fieldWidth, store, this);
    // Return goes straight to commit, which does not look at canApply, so it works even while
    // Apply is disabled.
    for (RailField* field : {m_widthField, m_heightField})
        connect(field->editor(), &QLineEdit::returnPressed, this, &CustomSizeFields::commit);

    m_link = new DrawnButton(
        [this](QPainter& painter, const QRectF& box) {
            const ThemedColor colors = DesignEnvironment::values(m_link).colors();
            const CustomSizePlan layout = plan();
            if (layout.linkPlate)
                ControlPaint::fillRounded(painter, box, CustomSizePlan::linkRadius, colors(QStringLiteral("controlRest")));
            // Text scaling can make the symbol larger than the fixed button, so it is capped at
            // the button's side: a scaled size of 26 is drawn at 24.
            const double size = std::min(CustomSizePlan::linkSide,
                                         TextScale::appFont(CustomSizePlan::linkSymbolSize, Tokens::FontWeight::medium,
                                                            false, m_store)
                                             .pixelSize());
            const QColor ink = layout.linkInInk ? colors.accent() : colors(quietToken);
            SymbolImage::paintCentred(painter, QStringLiteral("link"), box.center(), size, Tokens::FontWeight::medium, ink);
        },
        this);
    // Needed for refresh, since setChecked has no effect on a button that is not checkable.
    m_link->setCheckable(true);
    m_link->setFixedSize(int(CustomSizePlan::linkSide), int(CustomSizePlan::linkSide));
    m_link->setAccessibleName(QStringLiteral("Keep proportions"));
    PointerCursor::attach(m_link, QCursor(Qt::PointingHandCursor));
    connect(m_link, &QAbstractButton::clicked, this, [this] {
        if (m_linked.set)
            m_linked.set(!m_linked.get());
        // Reads the binding again after the owner has been asked, so the toggle shows the owner's
        // answer even if the value was not changed.
        linkedDidChange();
    });

    m_apply = new DrawnButton(
        [this](QPainter& painter, const QRectF& box) {
            const ThemedColor colors = DesignEnvironment::values(m_apply).colors();
            const QColor ink = plan().applyInInk ? colors.accent() : colors(quietToken);
            ControlPaint::textLine(painter, applyFont(m_store), box, QStringLiteral("Apply"), ink, true);
        },
        this);
    // The painter draws the word itself; this text gives the button its name for accessibility.
    m_apply->setText(QStringLiteral("Apply"));
    const UIFont font = applyFont(store);
    // Rounded up to whole pixels so that the word is not clipped by the fixed size.
    m_apply->setFixedSize(int(std::ceil(font.advance(QStringLiteral("Apply")))) + 2, int(std::ceil(font.height())));
    Tip::attach(m_apply, TipContent::exempt(QString::fromLatin1(CustomSizePlan::applyExemption)), store);
    connect(m_apply, &QAbstractButton::clicked, this, &CustomSizeFields::commit);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(CustomSizePlan::spacing));
    row->addWidget(m_widthField, 0, Qt::AlignVCenter);
    row->addWidget(m_link, 0, Qt::AlignVCenter);
    row->addWidget(m_heightField, 0, Qt::AlignVCenter);
    // Takes the spare width, which keeps the fields and link at the left and Apply at the right.
    row->addStretch(1);
    row->addWidget(m_apply, 0, Qt::AlignVCenter);
    // Comes last because refresh uses both fields and both buttons. The texts are still empty here
    // and are filled by the first showEvent.
    refresh();
}

std::optional<CustomSizeFields::Field> CustomSizeFields::focus() const
{
    if (FieldEcho::isBeingEdited(m_widthField->editor()))
        return Field::width;
    if (FieldEcho::isBeingEdited(m_heightField->editor()))
        return Field::height;
    return std::nullopt;
}

CustomSizePlan CustomSizeFields::plan() const
{
    // Computed afresh on each call, so there is no cached plan to invalidate. A binding without a
    // getter counts as unlinked.
    return planCustomSize(m_widthText, m_heightText, m_committed, m_linked.get && m_linked.get());
}

void CustomSizeFields::typed(Field field, const QString& text)
{
    DesignKit::requireMainThread("CustomSizeFields");
    (field == Field::width ? m_widthText : m_heightText) = text;
    // The new text is compared with the committed size, not with the other text. With 1920 by 1080
    // committed and linked, typing 1280 as the width sets the height to 720. No result means the
    // other text stays as it is.
    const std::optional<QString> other =
        CustomSize::linkedText(m_linked.get && m_linked.get(), focus(), field, text, m_committed);
    // The other text is written directly, not through typed, and its field is then told to read
    // it. Should that field report the change back, linkedText refuses it because the keyboard is
    // elsewhere, so the two sides cannot chase each other.
    if (other) {
        (field == Field::width ? m_heightText : m_widthText) = *other;
        (field == Field::width ? m_heightField : m_widthField)->textDidChange();
    }
    refresh();
}

void CustomSizeFields::commit()
{
    DesignKit::requireMainThread("CustomSizeFields");
    // An empty, malformed or out-of-range side gives no draft, and the owner is not called.
    // m_committed stays untouched here, so Apply remains enabled until the owner confirms through
    // setCommittedSize.
    const std::optional<PixelSize> size = CustomSize::draft(m_widthText, m_heightText);
    if (size && m_onCommit)
        m_onCommit(size->width, size->height);
}

void CustomSizeFields::setCommittedSize(qint64 width, qint64 height)
{
    const PixelSize size{width, height};
    // Repeating the same size keeps whatever the user is typing; only a different one replaces the
    // texts.
    if (size == m_committed)
        return;
    m_committed = size;
    // Before the first show only the size is stored, as showEvent will fill the texts from it.
    if (m_shown)
        textsFromCommitted();
    refresh();
}

void CustomSizeFields::textsFromCommitted()
{
    m_widthText = QString::number(m_committed.width);
    m_heightText = QString::number(m_committed.height);
    // Both texts are set before either field is told, so neither reacts to a new width paired with
    // an old height.
    m_widthField->textDidChange();
    m_heightField->textDidChange();
    refresh();
}

void CustomSizeFields::linkedDidChange()
{
    refresh();
}

void CustomSizeFields::refresh()
{
    const CustomSizePlan layout = plan();
    m_apply->setEnabled(layout.canApply);
    m_link->setChecked(layout.linkPlate);
    // Attached again on each refresh because the words depend on whether the sides are linked.
    Tip::attach(m_link, TipContent(layout.linkTip), m_store);
    ContractProbe::tag(m_widthField, QStringLiteral("rail.size.width"), m_widthText);
    ContractProbe::tag(m_heightField, QStringLiteral("rail.size.height"), m_heightText);
    // Both buttons paint from the plan, so they are repainted explicitly even when their checked
    // or enabled state stayed the same.
    m_link->update();
    m_apply->update();
}

void CustomSizeFields::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window
    // returns, and must not wipe a half-typed size. A show by the application itself fills the
    // texts from the committed size again.
    if (event->spontaneous())
        return;
    m_shown = true;
    textsFromCommitted();
}
