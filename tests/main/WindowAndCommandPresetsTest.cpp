// A first start in the window and `tessary compress --preset` over the same picture, the window's
// model over the real engine with no preferences stored and the launch's fold of Settings'
// recipe defaults. The batch a first start begins with is Web under those defaults: it keeps the
// camera, the date and the original profile and drops the place, as Settings says, while the
// command's Web is the preset's own row. A preset chosen in the window writes its own fields,
// and so the very file the command makes of it, byte for byte, for each of the fourteen.

#include "BuiltProgram.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/MemoryPresetStore.h"
#include "BrevixUI/Preferences/DropPrefs.h"

#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Watermark/DefaultsWatermarkStore.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A Display P3 profile, made once: each one made carries the time it was made.
const QByteArray& displayP3()
{
    static const QByteArray profile = PictureFixtures::displayP3Profile();
    return profile;
}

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
    return PictureFixtures::withMetadata(PictureFixtures::jpeg(image, 95, displayP3()), metadata);
}

// The one file in a folder.
QByteArray onlyFile(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(names.size(), 1) << folder.toStdString();
    QFile file(folder + QLatin1Char('/') + names.value(0));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window's file at a first start: the preset chosen unless `presetID` is none, the picture
// compressed and saved into `folder`. Empty when the rail names another preset than the one chosen.
QByteArray windowFile(const QString& picture, const std::optional<QString>& presetID, const QString& work,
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
    model.launchPreferences().applyRecipeDefaults();
    if (presetID) {
        model.presets().applyPreset(*Preset::withID(*presetID));
        if (model.presets().selectedPresetID() != presetID) {
            ADD_FAILURE() << "the rail does not name " << presetID->toStdString();
            return {};
        }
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

// The camera photo in a folder of its own, and the two ways of writing it.
struct Runs
{
    QTemporaryDir dir;
    QString picture = PictureFixtures::write(dir.filePath(QStringLiteral("photo.jpg")), cameraPhoto());
    QString work = dir.filePath(QStringLiteral("work"));

    Runs()
    {
        QDir().mkpath(work);
        QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(dir.filePath(QStringLiteral("home")));
    }
    QByteArray window(const std::optional<QString>& preset, const QString& name)
    {
        const QString folder = dir.filePath(QStringLiteral("window-") + name);
        QDir().mkpath(folder);
        return windowFile(picture, preset, work, folder);
    }
    QByteArray command(const QString& preset, const QString& name)
    {
        const QString folder = dir.filePath(QStringLiteral("command-") + name);
        const BuiltProgram::Outcome ran = BuiltProgram::run(
            {QStringLiteral("compress"), QStringLiteral("--preset"), preset, QStringLiteral("--output-dir"), folder,
             QStringLiteral("--quiet"), picture},
            dir.filePath(QStringLiteral("home")), dir.filePath(QStringLiteral("config")), dir.path());
        EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
        return onlyFile(folder);
    }
};

// What a written file kept of the camera photo.
struct Kept
{
    bool camera = false;
    bool date = false;
    bool copyright = false;
    bool place = false;
    bool ownProfile = false;
    bool operator==(const Kept&) const = default;
};

Kept keptIn(const QByteArray& file)
{
    const std::optional<ImageSource> source = ImageSource::fromData(file);
    if (!source)
        return {};
    using namespace ImageProperty;
    const QVariantMap properties = source->properties().value_or(QVariantMap());
    const QVariantMap tiff = properties.value(tiffDictionary).toMap();
    const QVariantMap exif = properties.value(exifDictionary).toMap();
    return Kept{tiff.value(tiffMake) == QStringLiteral("Maker"),
                exif.value(exifDateTimeOriginal) == QStringLiteral("2023:06:01 10:00:00"),
                tiff.value(tiffCopyright) == QStringLiteral("Someone"), !properties.value(gpsDictionary).toMap().isEmpty(),
                source->iccProfile() == displayP3()};
}

}

TEST(WindowAndCommandPresets, AFirstStartKeepsWhatSettingsSaysAndTheCommandsWebIsThePresetsRow)
{
    Runs runs;
    const QByteArray window = runs.window(std::nullopt, QStringLiteral("start"));
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(keptIn(window), (Kept{true, true, true, false, true}));
    const QByteArray command = runs.command(QStringLiteral("web"), QStringLiteral("start"));
    EXPECT_EQ(keptIn(command), Kept());
}

TEST(WindowAndCommandPresets, EachBuiltInPresetChosenInTheWindowWritesTheCommandLinesFile)
{
    Runs runs;
    for (const Preset& preset : Preset::builtIn()) {
        SCOPED_TRACE(preset.id.toStdString());
        const QByteArray window = runs.window(preset.id, preset.id);
        ASSERT_FALSE(window.isEmpty());
        EXPECT_TRUE(window == runs.command(preset.id, preset.id)) << "the files differ";
    }
}
