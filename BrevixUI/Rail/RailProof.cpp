#include "BrevixUI/Rail/RailProof.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/Rail/RailSource.h"

#include "BrevixCore/Presets/CustomPreset.h"

#include <QHBoxLayout>
#include <QtGlobal>

BatchItem RailProof::sampleItem(int n, bool working)
{
    MainThread::require(railSource);
    const QString fileName = QStringLiteral("photo-%1.jpg").arg(n);
    BatchItem item;
    item.id = n;
    item.sourceURL = QStringLiteral("/tmp/") + fileName;
    item.fileName = fileName;
    item.originalBytes = originalBytes;
    item.status = working ? ItemStatus::processing() : ItemStatus::ready();
    if (!working)
        item.compressedBytes = compressedBytes;
    item.crop = CropChoice::centred();
    return item;
}

Preset RailProof::webPreset()
{
    const std::optional<Preset> web = Preset::withID(QStringLiteral("web"));
    if (!web || !web->apply)
        qFatal("RailProof: the built-in preset \"web\" is missing");
    return *web;
}

std::unique_ptr<AppModel> RailProof::makeModel(DefaultsStore& store) const
{
    MainThread::require(railSource);
    // The sample settings: "web" over the defaults, then the proof's mark, outputs and anchor.
    CompressionSettings settings = webPreset().settings();
    settings.watermark = watermark;
    settings.outputs = outputs;
    settings.cropAnchor = cropAnchor;

    QList<BatchItem> items;
    for (int n = 0; n < 5; ++n)
        items.append(sampleItem(n, isWorking));

    const QString version = CustomPreset::currentAppVersion();
    const QList<CustomPreset> presets{
        {CustomPreset::freshID(), QStringLiteral("Portfolio JPEG"), settings, version},
        {CustomPreset::freshID(), QStringLiteral("Shopify 2048"), settings, version},
    };

    AppModelServices services;
    services.defaults = std::shared_ptr<DefaultsStore>(&store, [](DefaultsStore*) {});
    auto model = std::make_unique<AppModel>(items, settings, presets, nullptr, savedWatermarks, false, services);
    model->presets().applyPreset(webPreset());

    // One write at a time, each outside a preset application: "web" stays the last applied
    // preset and the quality baseline stays that of "web"; the rail names whichever preset the
    // settings end as (the two saved ones while the proof's fields are neutral), else "Custom".
    model->editSettings([this](CompressionSettings& s) { s.format = format; });
    model->editSettings([this](CompressionSettings& s) { s.apply(shape); });
    if (quality)
        model->editSettings([this](CompressionSettings& s) { s.quality = *quality; });
    model->editSettings([this](CompressionSettings& s) { s.targetBytes = targetBytes; });
    model->editSettings([this](CompressionSettings& s) { s.appliesShapeToAll = appliesShapeToAll; });
    return model;
}

RailProofView::RailProofView(const RailProof& proof, DefaultsStore& store, const std::function<void(AppModel&)>& stage,
                             QWidget* parent)
    : QWidget(parent)
{
    MainThread::require(railSource);
    std::unique_ptr<AppModel> model = proof.makeModel(store);
    if (stage)
        stage(*model);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_rail = new RailContent(*model, store, true, proof.layout);
    m_rail->setFixedWidth(BrevixTokens::Metrics::railWidthAt(TextScale::percent(store)));
    row->addStretch(1);
    row->addWidget(m_rail);
    row->addStretch(1);
    // The last child: it goes after the rail that reads it, and its engine with it.
    m_model = model.release();
    m_model->setParent(this);
}
