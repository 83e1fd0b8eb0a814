/*
 * Joins the token field, its chip row and the app model's watermark edit. Typing reaches the model
 * through the binding from markText(), and model changes come back through the field's refresh().
 * Chip text goes to insert(), which tries the field first and edits the model directly when the
 * field declines. The frame is painted here, around a field that has none, and its height follows
 * the field's font.
 */
#include "BrevixUI/WatermarkEditor/Text/TokenTextEntry.h"

#include "DesignKit/Controls/FocusRepaint.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/WatermarkEditor/Text/TokenChipRow.h"
#include "BrevixUI/WatermarkEditor/Text/TokenInserter.h"
#include "BrevixUI/WatermarkEditor/Text/TokenTextField.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QFontMetrics>

#include <algorithm>
#include <QPainter>

namespace {

// The binding captures the model by reference, so the model must outlive the field. With no edit
// open it reads as empty and ignores writes.
RailBinding<QString> markText(AppModel& model)
{
    return {[&model] {
                return model.editingWatermark()
                        ? model.editingWatermark()->mark.text
                        : QString();
            },
            [&model](const QString& text) {
                std::optional<WatermarkEditing> editing = model.editingWatermark();
                // An unchanged text is not written back, which ends the round trip between the
                // field and the model.
                if (!editing || editing->mark.text == text)
                    return;
                // The edit is a copy: only the text is replaced, and the whole edit is then set
                // again.
                editing->mark.text = text;
                model.setEditingWatermark(std::move(editing));
            }};
}

}

TokenTextEntry::TokenTextEntry(AppModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_inserter(new TokenInserter(this))
{
    // The inserter must exist by now, since the field registers itself with it while being
    // constructed.
    DesignKit::requireMainThread("TokenTextEntry");
    m_field = new TokenTextField(markText(model), m_inserter, this);
    m_field->setObjectName(QStringLiteral("editor.watermark.text"));
    m_chips = new TokenChipRow(model, [this](const QString& text) { insert(text); }, this);
    connect(&model, &AppModel::editingWatermarkChanged, m_field,
            &TokenTextField::refresh);
    // Focus given to the entry lands in the field.
    setFocusProxy(m_field);
    FocusRepaint::follow(m_field, this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The field's words (and its chips, drawn in its font) follow the text size like every other
    // text of the panel; the frame grows when their line needs more than 30.
    DefaultsStore& store = model.defaults();
    const auto scale = [this, &store] {
        // The font is set first because place() and the size hints measure it.
        m_field->setFont(TextScale::appFont(TokenTextField::fontSize, Tokens::FontWeight::regular, false, store).widgetFont());
        place();
        updateGeometry();
        update();
    };
    // Run once by hand for the starting size, and only after the chip row exists, as place()
    // positions that too.
    scale();
    TextScale::follow(this, store, scale);
}

int TokenTextEntry::frameHeight() const
{
    // A font 18 high needs 24 and keeps the frame at 30; one 28 high needs 34 and the frame grows
    // to that.
    return std::max(fieldHeight, QFontMetrics(m_field->font()).height() + 6);
}

void TokenTextEntry::insert(const QString& text)
{
    if (m_inserter->insert(text))
        return;
    std::optional<WatermarkEditing> editing = m_model.editingWatermark();
    if (!editing)
        return;
    // The model alone is changed here; the field picks the text up through refresh().
    editing->mark.text = appended(editing->mark.text, text);
    m_model.setEditingWatermark(std::move(editing));
}

QString TokenTextEntry::appended(const QString& text, const QString& inserted)
{
    // Trimming takes away the leading space a chip's text would leave in an empty mark: "" and "
    // ©" give "©", "Jane" and " ©" give "Jane ©".
    return TokenTextField::trimmedBlanks(text + inserted);
}

QSize TokenTextEntry::sizeHint() const
{
    return {m_chips->sizeHint().width(), frameHeight() + rowGap + m_chips->sizeHint().height()};
}

QSize TokenTextEntry::minimumSizeHint() const
{
    // Only the width may shrink, down to the field's padding; the height stays that of the hint.
    return {2 * fieldPadding, sizeHint().height()};
}

void TokenTextEntry::resizeEvent(QResizeEvent*)
{
    place();
}

void TokenTextEntry::place()
{
    // The field is one line high and centred in its frame.
    const int line = QFontMetrics(m_field->font()).height() + 2;
    const int frame = frameHeight();
    // With a font 18 high the line is 20 in a frame of 30, so the field starts at 5. The width is
    // held at 0 for an entry narrower than its padding.
    m_field->setGeometry(fieldPadding, (frame - line) / 2, std::max(0, width() - 2 * fieldPadding), line);
    m_chips->setGeometry(0, frame + rowGap, width(), m_chips->sizeHint().height());
}

void TokenTextEntry::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, width(), frameHeight());
    ControlPaint::fillRounded(painter, frame, RailField::radius, colors(QStringLiteral("fieldSurface")));
    ControlPaint::strokeInside(painter, frame, RailField::radius, RailField::borderWidth,
                               colors(QStringLiteral("fieldBorder")));
    // The keys are in the field: the design's ring along its frame.
    if (m_field->hasFocus())
        ControlPaint::focusRing(painter, frame, RailField::radius, colors.accent());
}
