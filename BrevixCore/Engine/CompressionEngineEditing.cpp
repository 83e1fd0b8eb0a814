// The engine's editing and saving operations, each posted to the engine's thread.

#include "BrevixCore/Engine/CompressionEngine.h"

#include "BrevixCore/Engine/QueuedPromise.h"

QFuture<void> CompressionEngine::setMeasuresHeadroom(bool on)
{
    return onEngine([on](EngineCore& core) { core.setMeasuresHeadroom(on); });
}

QFuture<bool> CompressionEngine::setCrop(const CropChoice& crop, const std::optional<QString>& outputKey, int id)
{
    return onEngine([crop, outputKey, id](EngineCore& core) { return core.setCrop(crop, outputKey, id); });
}

QFuture<bool> CompressionEngine::setShape(const std::optional<SizeShape>& shape, int id)
{
    return onEngine([shape, id](EngineCore& core) { return core.setShape(shape, id); });
}

QFuture<bool> CompressionEngine::setShape(const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box,
                                          std::optional<bool> owns, int id)
{
    return onEngine([shape, box, owns, id](EngineCore& core) { return core.setShape(shape, box, owns, id); });
}

QFuture<bool> CompressionEngine::setCustomSize(int width, int height, int id)
{
    return onEngine([width, height, id](EngineCore& core) { return core.setCustomSize(width, height, id); });
}

QFuture<bool> CompressionEngine::setOrientation(const Orientation& orientation, int id)
{
    return onEngine([orientation, id](EngineCore& core) { return core.setOrientation(orientation, id); });
}

QFuture<bool> CompressionEngine::setStraighten(double angle, int id)
{
    return onEngine([angle, id](EngineCore& core) { return core.setStraighten(angle, id); });
}

QFuture<bool> CompressionEngine::setOwnSettings(const PictureSettings& settings, int id)
{
    return onEngine([settings, id](EngineCore& core) { return core.setOwnSettings(settings, id); });
}

QFuture<EngineCore::CropCounts> CompressionEngine::setCrop(CropChoice::Fit fit, double anchorX, double anchorY,
                                                           double scale)
{
    return onEngine([=](EngineCore& core) { return core.setCrop(fit, anchorX, anchorY, scale); });
}

QFuture<int> CompressionEngine::applyFramingToAll(const CropChoice& crop, const std::optional<SizeShape>& shape,
                                                  const std::optional<PixelBox>& box)
{
    return onEngine([crop, shape, box](EngineCore& core) { return core.applyFramingToAll(crop, shape, box); });
}

QFuture<void> CompressionEngine::apply(const CompressionSettings& settings)
{
    return onEngine([settings](EngineCore& core) { core.apply(settings); });
}

QFuture<bool> CompressionEngine::resetForRerun(int id)
{
    return onEngine([id](EngineCore& core) { return core.resetForRerun(id); });
}

QFuture<bool> CompressionEngine::resume(int id)
{
    return onEngine([id](EngineCore& core) { return core.resume(id); });
}

QFuture<void> CompressionEngine::retry(int id)
{
    return onEngine([id](EngineCore& core) { core.retry(id); });
}

QFuture<void> CompressionEngine::stop()
{
    // Cancel answers at once, also while a drop is still being read: it does not wait for the
    // rest of the drop like other operations, or Cancel pressed during the hand-over of thousands
    // of pictures would act only after all of them were read, with their pictures compressing
    // meanwhile. The rest of the drop still comes in, cancelled (see EngineCore::stop), without
    // being diagnosed.
    QFuture<void> stopped = QueuedPromise::run(m_context, [this](const std::shared_ptr<QPromise<void>>& promise) {
        ++m_stopsTaken;
        m_core->stop();
        promise->finish();
        afterOperation();
    });
    // Counted only now that the stop is posted: what a reader or a job posts once it has seen the
    // count reaches the engine after the stop, and so finds the batch stopped.
    ++m_stopsAsked;
    return stopped;
}

QFuture<std::optional<BatchItem>> CompressionEngine::remove(int id)
{
    return onEngine([id](EngineCore& core) { return core.remove(id); });
}

QFuture<QList<BatchItem>> CompressionEngine::removeItems(const QSet<int>& ids)
{
    return onEngine([ids](EngineCore& core) { return core.removeItems(ids); });
}

QFuture<void> CompressionEngine::readd(const BatchItem& item)
{
    return onEngine([item](EngineCore& core) { core.readd(item); });
}

QFuture<void> CompressionEngine::readdItems(const QList<BatchItem>& items)
{
    return onEngine([items](EngineCore& core) { core.readdItems(items); });
}

QFuture<QList<BatchItem>> CompressionEngine::clearAll()
{
    return onEngine([](EngineCore& core) { return core.clearAll(); });
}

QFuture<void> CompressionEngine::rename(int id, const std::optional<QString>& name)
{
    return onEngine([id, name](EngineCore& core) { core.rename(id, name); });
}

QFuture<int> CompressionEngine::renameOutputs(const NamingRule& rule, const QSet<int>& ids)
{
    return onEngine([rule, ids](EngineCore& core) { return core.renameOutputs(rule, ids); });
}

QFuture<SaveOutcome> CompressionEngine::save(const std::optional<QSet<int>>& ids,
                                             const std::optional<QString>& destination, bool keepFolderStructure)
{
    return onEngine([=](EngineCore& core) { return core.save(ids, destination, keepFolderStructure); });
}

QFuture<SaveOutcome> CompressionEngine::renameSaved(const std::optional<QSet<int>>& ids)
{
    return onEngine([ids](EngineCore& core) { return core.renameSaved(ids); });
}

QFuture<QMap<QString, Delivery>> CompressionEngine::deliveriesByID()
{
    return onEngine([](EngineCore& core) { return core.deliveriesByID(); });
}

QFuture<QSet<int>> CompressionEngine::renamePending()
{
    return onEngine([](EngineCore& core) { return core.renamePending(); });
}
