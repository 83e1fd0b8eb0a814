/*
 * Turns presets and a row width into rectangles, cut names and states ready to paint.
 * planPresetPills measures each name first, has FlowArithmetic wrap the resulting sizes, then
 * builds one face per preset from the matching origin, size and name. presetPillInks separately
 * maps a state to colours. Nothing is kept between calls, so a new width, font, selection or hover
 * needs a new plan.
 */
#include "BrevixUI/RailControls/PresetPillsPlan.h"

#include "BrevixUI/SettingsRail/FlowArithmetic.h"
#include "BrevixUI/SettingsRail/MenuEntryText.h"

#include <algorithm>

QString oneLineName(const QString& name)
{
    return MenuEntryText::oneLine(name);
}

PresetPillsPlan planPresetPills(const QList<CustomPreset>& presets, const UIFont& font,
                                const std::optional<QString>& selectedID, const std::optional<QString>& hoveringID,
                                double width)
{
    using P = PresetPillsPlan;
    // Everything in a pill but its name: 8 + 4 + 6 + 12 = 30. With a width of 200, room is 196 and
    // a name may take 166.
    const double chrome = P::leading + P::dotSide + P::innerSpacing + P::trailing;
    const double room = std::max(0.0, width - P::deleteShift);
    QList<QSizeF> sizes;
    QStringList names;
    for (const CustomPreset& preset : presets) {
        const QString line = oneLineName(preset.name);
        // A pill never grows past the row: its name is cut instead.
        const double nameRoom = std::max(0.0, room - chrome);
        const QString shown = font.advance(line) > nameRoom ? font.elided(line, Qt::ElideRight, nameRoom) : line;
        names.append(shown);
        sizes.append(QSizeF(chrome + font.advance(shown), P::height));
    }
    const QList<QPointF> origins = FlowArithmetic::place(QRectF(0, P::deleteShift, room, 0), sizes, P::spacing);

    PresetPillsPlan plan;
    // Takes the same room, sizes and spacing as place above, or the height would not match the
    // origins.
    const QSizeF flowed = FlowArithmetic::sizeThatFits(room, sizes, P::spacing);
    plan.size = QSizeF(width, presets.isEmpty() ? 0 : flowed.height() + P::deleteShift);
    for (qsizetype i = 0; i < presets.size(); ++i) {
        const CustomPreset& preset = presets[i];
        PresetPillFace face;
        face.id = preset.id;
        face.rect = QRectF(origins[i], sizes[i]);
        face.dot = QRectF(face.rect.left() + P::leading, face.rect.center().y() - P::dotSide / 2, P::dotSide, P::dotSide);
        const double nameLeft = face.dot.right() + P::innerSpacing;
        face.nameBox = QRectF(nameLeft, face.rect.top(), face.rect.right() - P::trailing - nameLeft, P::height);
        face.name = names[i];
        // An empty optional equals no id. Kept apart from the state, where selected wins over
        // hovered, so a selected pill can still get its button.
        const bool hovering = hoveringID == preset.id;
        face.state = selectedID == preset.id ? PresetPillState::selected
            : hovering                       ? PresetPillState::hovered
                                             : PresetPillState::rest;
        // For a pill ending at 196 in a width of 200, the button runs from 184 to 200.
        if (hovering)
            face.deleteButton = QRectF(face.rect.right() - P::deleteSide + P::deleteShift, face.rect.top() - P::deleteShift,
                                       P::deleteSide, P::deleteSide);
        plan.pills.append(face);
    }
    return plan;
}

PresetPillInks presetPillInks(PresetPillState state, const ThemedColor& colors)
{
    switch (state) {
    case PresetPillState::selected: {
        QColor dot = colors.onBrand();
        // Scales the ink's own alpha, so a translucent colour stays in proportion.
        dot.setAlphaF(dot.alphaF() * PresetPillsPlan::selectedDotOpacity);
        return {colors.brand(), colors.onBrand(), dot};
    }
    case PresetPillState::hovered: return {colors(QStringLiteral("rowLift")), colors(QStringLiteral("text1")), colors.accent()};
    case PresetPillState::rest: break;
    }
    return {colors(QStringLiteral("controlRest")), colors(QStringLiteral("text2")), colors.accent()};
}
