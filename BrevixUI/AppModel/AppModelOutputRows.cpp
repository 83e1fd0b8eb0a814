// The output rows the rail edits: the selected row and the settings seen through it, several
// outputs per picture, the row the crop stage edits, and the settings in effect for a picture.

#include "BrevixUI/AppModel/AppModelOutputRows.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"

#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputRows.h"

#include <algorithm>

CompressionSettings AppModelOutputRows::outputView() const
{
    MainThread::require("AppModelOutputRows::outputView");
    return OutputRows::selected(m_selectedOutputID, model().settings());
}

void AppModelOutputRows::updateSelectedOutput(const CompressionSettings& view)
{
    MainThread::require("AppModelOutputRows::updateSelectedOutput");
    const std::optional<QString> row = m_selectedOutputID;
    model().editSettings([&](CompressionSettings& settings) { OutputRows::update(view, row, settings); });
}

void AppModelOutputRows::setSeveralOutputs(bool on)
{
    MainThread::require("AppModelOutputRows::setSeveralOutputs");
    // Switching rows off drops them, and neither way files an undo step: the rows come back as
    // the starters, not as they were.
    if (!on) {
        model().editSettings([](CompressionSettings& settings) { settings.outputs.clear(); });
        setSelectedOutputID(std::nullopt);
        return;
    }
    // Told before the rows arrive: what they put on hold is judged on the settings without them.
    const std::optional<QString> notice = model().settings().hasOutputs() ? std::nullopt : outputsPausedNotice();
    const QList<OutputSpec> starters = OutputRows::starters();
    model().editSettings([&starters](CompressionSettings& settings) { settings.outputs = starters; });
    setSelectedOutputID(starters.first().id);
    if (notice)
        model().post(notice);
}

std::optional<QString> AppModelOutputRows::outputsPausedNotice() const
{
    MainThread::require("AppModelOutputRows::outputsPausedNotice");
    const SizeShape batchShape = model().settings().sizeShape();
    const std::optional<QString> shapePart = model().settings().appliesShapeToAll && batchShape != SizeShape::automatic
                                                 ? std::optional(label(batchShape))
                                                 : std::nullopt;
    const auto paused = std::count_if(model().snapshot().items.cbegin(), model().snapshot().items.cend(), [this](const BatchItem& item) {
        const PictureSettings own = model().ownSettings().heldOwnSettings().value(item.id, item.ownSettings);
        return !own.isEmpty() || item.ownsShape
            || (!model().settings().appliesShapeToAll && item.effectiveSettings(model().settings()).sizeShape() != SizeShape::automatic);
    });
    const QString pictures = paused == 1 ? QStringLiteral("1 picture") : QStringLiteral("%1 pictures").arg(paused);
    if (!shapePart)
        return paused == 0 ? std::nullopt : std::optional(QStringLiteral("Own settings on %1 paused").arg(pictures));
    if (paused == 0)
        return *shapePart + QStringLiteral(" paused while Several files each is on");
    return *shapePart + QStringLiteral(" and own settings on %1 paused").arg(pictures);
}

std::optional<QString> AppModelOutputRows::cropOutputID() const
{
    MainThread::require("AppModelOutputRows::cropOutputID");
    if (!model().settings().hasOutputs())
        return std::nullopt;
    const QList<Delivery> deliveries = Delivery::all(model().settings());
    if (model().framing().cropShapeID() && std::any_of(deliveries.cbegin(), deliveries.cend(),
                                     [this](const Delivery& delivery) { return delivery.id == *model().framing().cropShapeID(); }))
        return model().framing().cropShapeID();
    if (deliveries.isEmpty())
        return std::nullopt;
    return deliveries.first().id;
}

CompressionSettings AppModelOutputRows::effectiveSettings(const std::optional<BatchItem>& item) const
{
    MainThread::require("AppModelOutputRows::effectiveSettings");
    if (const std::optional<QString> output = cropOutputID()) {
        if (const std::optional<OutputSpec> row = OutputRows::find(output, model().settings()); row && row->id == *output)
            return OutputRows::settings(*row, model().settings());
    }
    if (!item)
        return model().settings();
    return item->effectiveSettings(model().settings());
}

std::optional<PixelBox> AppModelOutputRows::effectiveBox(const std::optional<BatchItem>& item) const
{
    const CompressionSettings effective = effectiveSettings(item);
    if (effective.sizeShape() == SizeShape::automatic)
        return std::nullopt;
    return PixelBox{effective.resizeWidth, effective.resizeHeight};
}

void AppModelOutputRows::setSelectedOutputID(std::optional<QString> value)
{
    assign(m_selectedOutputID, std::move(value), &AppModelOutputRows::selectedOutputIDChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelOutputRows.cpp"
