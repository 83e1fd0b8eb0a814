// What the window calls a built-in preset makes the very file that `tessary compress --preset`
// makes of the same picture: the window's model over the real engine at a first start (no
// preferences stored), its own starting Web and each preset chosen from there, saved, beside the
// built program's output, byte for byte.

#include "BuiltProgram.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/MemoryPresetStore.h"
#include "BrevixUI/Preferences/DropPrefs.h"

#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Watermark/DefaultsWatermarkStore.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A camera's photo: a Display P3 profile (so converting to sRGB shows), camera, date and place.
QByteArray cameraPhoto()
{
    QImage image(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 320, y * 255 / 240, ((x / 8 + y / 8) % 2) * 200));
    PictureFixtures::Metadata metadata;
    metadata.make = QStringLiteral("Maker");
    metadata.model = QStringLiteral("Body 7");
    metadata.dateTimeOriginal = QStringLiteral("2023:06:01 10:00:00");
    metadata.copyright = QStringLiteral("Someone");
    metadata.latitude = 48.85;
    metadata.longitude = 2.35;
    return PictureFixtures::withMetadata(PictureFixtures::jpeg(image, 95, PictureFixtures::displayP3Profile()), metadata);
}

// The one file in a folder.
QByteArray onlyFile(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(names.size(), 1) << folder.toStdString();
    QFile file(folder + QLatin1Char('/') + names.value(0));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window's file for the preset: a first start, the preset chosen unless it is the starting
// one, the picture compressed and saved into `folder`. Empty when the window names another preset.
QByteArray windowFile(const QString& picture, const QString& presetID, bool choose, const QString& work,
                      const QString& folder)
{
    auto store = std::make_shared<MemoryDefaultsStore>();
    CompressionEngine::Options options;
    options.stagingParent = work;
    auto engine = std::make_shared<CompressionEngine>(CompressionSettings(), options);
    AppModelServices services;
    services.defaults = store;
    AppModel model(engine, std::make_shared<MemoryPresetStore>(), std::make_shared<DefaultsWatchFolderStore>(*store),
                   std::make_shared<DefaultsWatermarkStore>(*store), SessionHistory::Store::inMemory(),
                   DropPrefs::startingRecipe(*store, {}), services, {QStringLiteral("tessary")});
    model.presets().nameStartingPreset(DropPrefs::startingPresetID(*store, {}));
    if (choose)
        model.presets().applyPreset(*Preset::withID(presetID));
    if (model.presets().selectedPresetID() != presetID) {
        ADD_FAILURE() << "the rail does not name " << presetID.toStdString();
        return {};
    }
    resultOf(engine->add({picture}));
    if (!waitFor([&] { return model.snapshot().readyCount() == 1; }, 60000))
        return {};
    model.saving().setChooseDestination([folder] { return std::optional<QString>(folder); });
    model.saving().saveAll();
    if (!waitFor([&] { return model.snapshot().savedCount() == 1 && !model.saving().isSaving(); }, 60000))
        return {};
    return onlyFile(folder);
}

}

TEST(WindowAndCommandPresets, EachBuiltInPresetWritesTheSameFileInTheWindowAsOnTheCommandLine)
{
    QTemporaryDir dir;
    const QString picture = PictureFixtures::write(dir.filePath(QStringLiteral("photo.jpg")), cameraPhoto());
    const QString work = dir.filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dir.filePath(QStringLiteral("home")));

    struct Row
    {
        QString preset;
        bool chosen; // false: the batch a first start begins with
    };
    QList<Row> rows{{QStringLiteral("web"), false}};
    for (const Preset& preset : Preset::builtIn())
        rows.append({preset.id, true});
    for (const Row& row : rows) {
        const QString name = row.preset + (row.chosen ? QStringLiteral("-chosen") : QStringLiteral("-start"));
        SCOPED_TRACE(name.toStdString());
        const QString window = dir.filePath(QStringLiteral("window-") + name);
        const QString command = dir.filePath(QStringLiteral("command-") + name);
        QDir().mkpath(window);
        const QByteArray windows = windowFile(picture, row.preset, row.chosen, work, window);
        const BuiltProgram::Outcome ran = BuiltProgram::run(
            {QStringLiteral("compress"), QStringLiteral("--preset"), row.preset, QStringLiteral("--output-dir"), command,
             QStringLiteral("--quiet"), picture},
            dir.filePath(QStringLiteral("home")), dir.filePath(QStringLiteral("config")), dir.path());
        ASSERT_EQ(ran.status, 0) << ran.err.toStdString();
        ASSERT_FALSE(windows.isEmpty());
        EXPECT_TRUE(windows == onlyFile(command)) << "the files differ";
    }
}
