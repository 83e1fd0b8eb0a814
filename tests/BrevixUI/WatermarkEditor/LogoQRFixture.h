#pragma once
// A model with one watermark edit open, over no pictures, on throw-away preferences, whose open
// panel answers with the paths a test queues (a cancel when none is queued).

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/ModelDialogs.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

class QueuedOpenPanel : public ModelDialogs
{
public:
    void warn(const QString&) override {}
    std::optional<FolderChoice> chooseSaveFolder(const std::optional<QString>&, bool) override { return std::nullopt; }
    std::optional<QString> chooseFileToOpen(const OpenFileRequest& request) override
    {
        requests.push_back(request);
        return answered < answers.size() ? answers[answered++] : std::nullopt;
    }

    std::vector<OpenFileRequest> requests;
    std::deque<std::optional<QString>> answers;
    std::size_t answered = 0; // how many of the queued answers have been given
};

class LogoQRFixture : public ::testing::Test
{
protected:
    // Opens the editor on `mark`, saved as "Sample".
    void open(const Watermark& mark)
    {
        dialogs = std::make_shared<QueuedOpenPanel>();
        AppModelServices services;
        services.defaults = std::make_shared<MemoryDefaultsStore>();
        services.dialogs = dialogs;
        const SavedWatermark row(QUuid::createUuid(), QStringLiteral("Sample"), mark, QStringLiteral("1.0"));
        model = std::make_unique<AppModel>(QList<BatchItem>(), CompressionSettings(), QList<CustomPreset>(), nullptr,
                                           QList<SavedWatermark>{row}, false, services);
        model->watermarkEditing().editWatermark(row.id);
        ASSERT_TRUE(model->editingWatermark());
    }

    const Watermark& mark() const { return model->editingWatermark()->mark; }

    void change(const std::function<void(Watermark&)>& edit)
    {
        std::optional<WatermarkEditing> editing = model->editingWatermark();
        edit(editing->mark);
        model->setEditingWatermark(editing);
    }

    std::shared_ptr<QueuedOpenPanel> dialogs;
    std::unique_ptr<AppModel> model;
};
