// One keystroke in the rename bar with thousands of pictures ticked: the typed affix goes into
// the bar's rule and the bar asks the app model for the example name again, as it does on every
// keystroke. A frame is about 16 ms; CPU time per keystroke is what to compare (the machine is
// shared, so wall time is noisy).
#include "BrevixUI/AffixField/AffixField.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelRename.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/SelectionBars/RenameBar.h"
#include "Platform/Defaults/DefaultsStore.h"

#include "OffscreenMain.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>

namespace {

std::unique_ptr<AppModel> tickedModel(int count, const std::shared_ptr<DefaultsStore>& store)
{
    QList<BatchItem> items;
    for (int id = 1; id <= count; ++id) {
        BatchItem item;
        item.id = id;
        item.fileName = QStringLiteral("IMG_%1.jpg").arg(id);
        item.sourceURL = QStringLiteral("/pictures/") + item.fileName;
        item.originalBytes = 1000 + id;
        item.status = ItemStatus::queued();
        items.append(item);
    }
    AppModelServices services;
    services.defaults = store;
    auto model = std::make_unique<AppModel>(items, CompressionSettings(), QList<CustomPreset>(), nullptr,
                                            QList<SavedWatermark>(), false, services);
    for (int id = 1; id <= count; ++id)
        model->selecting().toggleSelection(id);
    return model;
}

void RenameBarKeystroke(benchmark::State& state)
{
    const auto store = std::make_shared<MemoryDefaultsStore>();
    const std::unique_ptr<AppModel> model = tickedModel(int(state.range(0)), store);
    int asked = 0;
    qsizetype shown = 0;
    RenameBar bar(
        state.range(0), {QStringLiteral("IMG_1.jpg")},
        [&](const NamingRule& rule) {
            ++asked;
            const QStringList names = model->renaming().outputNamesPreview(rule, 1);
            shown = names.size();
            return names;
        },
        [](const NamingRule&) {}, NamingRule::Style::suffix, QStringLiteral("-web"), *store);
    bar.resize(1312, 54);
    QLineEdit* editor = bar.affixField()->editor();
    int n = 0;
    for (auto _ : state) {
        const QString typed = QStringLiteral("-web%1").arg(n++ % 10);
        editor->setText(typed);
        emit editor->textEdited(typed);
    }
    state.counters["previews"] = asked;
    state.counters["ticked"] = double(model->selecting().selectedItems().size());
    if (shown != 1)
        state.SkipWithError("the preview named no picture");
}
BENCHMARK(RenameBarKeystroke)->Arg(5000)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchMain::runOffscreen(argc, argv);
}
