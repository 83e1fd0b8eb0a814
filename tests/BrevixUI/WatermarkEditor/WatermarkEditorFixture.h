/*
 * Gives each watermark editor test its own model over its own in-memory store. SetUp builds it
 * with an empty batch, and a test that wants pictures in the batch calls makeModel again before it
 * opens an edit or a view, because that call replaces the model. themed builds the theme from the
 * same store, so a setting has to be written there before the call.
 */
#pragma once
// An app model with its preferences in memory, the application's palette for the views, and the
// editor's sample pictures replaced by a list the test may shorten or empty.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

#include <memory>

inline BatchItem editorPicture(int id, const QString& name)
{
    BatchItem item;
    item.id = id;
    item.sourceURL = QStringLiteral("/pictures/") + name;
    item.fileName = name;
    item.status = ItemStatus::ready();
    return item;
}

class WatermarkEditorFixture : public ::testing::Test {
protected:
    std::shared_ptr<DefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    QList<BatchItem> samples{editorPicture(-1, QStringLiteral("Bright corner.jpg")),
                             editorPicture(-2, QStringLiteral("Dark corner.jpg"))};
    std::unique_ptr<AppModel> model;
    ThumbnailCache thumbnails;

    void SetUp() override { makeModel({}); }

    void makeModel(const QList<BatchItem>& items)
    {
        AppModelServices services;
        services.defaults = store;
        // Reads the member at each call, so a test can change samples after the model is built.
        services.watermarkSamples = [this] { return samples; };
        model = std::make_unique<AppModel>(items, CompressionSettings(), QList<CustomPreset>(), nullptr,
                                           QList<SavedWatermark>(), false, services);
    }

    template <typename W>
    W* themed(W* widget)
    {
        DesignEnvironment::setDesignKitTheme(widget, BrevixTokens::theme(Tokens::blueAccent(), *store, std::nullopt));
        return widget;
    }
};
