#include "SelfTest.h"

#include "SelfTestVerify.h"

#include "BrevixCore/Engine/CompressionEngine.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Files/WorkFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace SelfTest {

namespace {

const QString workPrefix = QStringLiteral("brevix-selftest-");

QString joined(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

// Every entry of the folder not starting with ".", in plain string order.
std::optional<QStringList> listedNames(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        return std::nullopt;
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& n) { return n.startsWith(QLatin1Char('.')); }),
                names.end());
    std::sort(names.begin(), names.end());
    return names;
}

bool isTaken(const QString& path)
{
    return loadsAsImage(path) || FilePaths::splitName(FilePaths::lastComponent(path)).extension.toLower() == QStringLiteral("tiff");
}

// The copies that made it into the work folder, in the order given.
QStringList copyInto(const QString& work, const QStringList& pictures)
{
    QStringList copies;
    for (const QString& picture : pictures) {
        const QString copy = joined(work, FilePaths::lastComponent(picture));
        if (!SafeFileOps::copy(picture, copy) && QFileInfo::exists(copy))
            copies.append(copy);
    }
    return copies;
}

// The settings and the engine's pool by the environment: a recipe decides alone; a format comes
// with its quality; either runs one picture at a time.
struct Choice
{
    CompressionSettings settings;
    std::optional<int> poolSize;
};

std::optional<Choice> chooseSettings()
{
    if (qEnvironmentVariableIsSet("SELFTEST_RECIPE")) {
        QFile recipe(qEnvironmentVariable("SELFTEST_RECIPE"));
        if (!recipe.open(QIODevice::ReadOnly))
            return std::nullopt;
        const auto settings = decodeRecipe(recipe.readAll());
        if (!settings)
            return std::nullopt;
        return Choice{*settings, 1};
    }
    const auto format = fromStoredName<OutputFormat>(qEnvironmentVariable("SELFTEST_FORMAT"));
    if (!format)
        return Choice{CompressionSettings(), std::nullopt};
    CompressionSettings settings;
    settings.format = *format;
    settings.quality = qualityFrom(qEnvironmentVariable("SELFTEST_QUALITY", QStringLiteral("0.6")));
    return Choice{settings, 1};
}

void copyTree(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isDir()) {
        SafeFileOps::copy(from, to); // never replaces; a failure only leaves the file out
        return;
    }
    if (SafeFileOps::createFolder(to))
        return;
    for (const QString& name : QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        copyTree(joined(from, name), joined(to, name));
}

void keepNewFiles(const QString& work, const QMap<QString, QString>& digests)
{
    if (!qEnvironmentVariableIsSet("SELFTEST_KEEP"))
        return;
    const QString keep = qEnvironmentVariable("SELFTEST_KEEP");
    SafeFileOps::createFolder(keep);
    for (const QString& name : QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!digests.contains(name))
            copyTree(joined(work, name), joined(keep, name));
}

template<typename T>
T awaited(const QFuture<T>& future)
{
    return future.result();
}

} // namespace

int run(const QString& folder, QTextStream& out)
{
    const std::optional<QStringList> names = listedNames(folder);
    if (!names) {
        out << "cannot read " << folder << Qt::endl;
        return 1;
    }
    QStringList pictures;
    for (const QString& name : *names)
        if (isTaken(joined(folder, name)))
            pictures.append(joined(folder, name));
    if (pictures.isEmpty()) {
        out << "no images in " << folder << Qt::endl;
        return 1;
    }

    const auto created = WorkFolders::createUniqueFolder(QDir::tempPath(), workPrefix);
    const QString work = created ? created.value() : joined(QDir::tempPath(), workPrefix);
    Run state;
    state.copies = copyInto(work, pictures);
    out << "SELF TEST: " << state.copies.size() << " files, working on a copy in " << FilePaths::lastComponent(work)
        << Qt::endl;
    for (const QString& copy : std::as_const(state.copies)) {
        QFile file(copy);
        const QString name = FilePaths::lastComponent(copy);
        state.digests.insert(name, file.open(QIODevice::ReadOnly) ? sha256(file.readAll()) : QStringLiteral("unreadable"));
        state.sizes.insert(name, fileSize(copy));
    }

    const std::optional<Choice> choice = chooseSettings();
    if (!choice) {
        out << "SELFTEST_RECIPE could not be read as a recipe" << Qt::endl;
        return 1;
    }
    state.settings = choice->settings;
    CompressionEngine::Options options;
    options.poolSize = choice->poolSize;
    options.stagingParent = work; // nothing of the run lands outside its work folder
    auto engine = std::make_unique<CompressionEngine>(choice->settings, options);
    state.refused = int(awaited(engine->add(state.copies)).size());
    engine->waitUntilIdle().waitForFinished();
    state.outcome = awaited(engine->save(std::nullopt, std::nullopt, false));
    state.snapshot = awaited(engine->snapshot());
    engine.reset(); // its staging folder goes with it
    keepNewFiles(work, state.digests);
    return verify(state, out);
}

}
