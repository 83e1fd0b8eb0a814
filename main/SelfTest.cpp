#include "SelfTest.h"

#include "SelfTestVerify.h"

#include "BrevixCore/Engine/CompressionEngine.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Files/WorkFolders.h"

#include <QDir>

#include <algorithm>
#include <memory>

namespace SelfTest {

namespace {

const QString workPrefix = QStringLiteral("brevix-selftest-");

QString joined(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

// Every entry of the folder not starting with ".", in plain string order, names byte for byte.
std::optional<QStringList> listedNames(const QString& folder)
{
    if (!FilePaths::isDirectory(folder))
        return std::nullopt;
    std::optional<QStringList> listed = FilePaths::entryNames(folder);
    if (!listed)
        return std::nullopt;
    QStringList& names = *listed;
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
        if (!SafeFileOps::copy(picture, copy) && FilePaths::exists(copy))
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
        const std::optional<QByteArray> recipe = readAll(NativeNames::decode(qgetenv("SELFTEST_RECIPE")));
        if (!recipe)
            return std::nullopt;
        const auto settings = decodeRecipe(*recipe);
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
    if (!FilePaths::isDirectory(from)) {
        SafeFileOps::copy(from, to); // never replaces; a failure only leaves the file out
        return;
    }
    if (SafeFileOps::createFolder(to))
        return;
    for (const QString& name : FilePaths::entryNames(from).value_or(QStringList()))
        copyTree(joined(from, name), joined(to, name));
}

void keepNewFiles(const QString& work, const QMap<QString, QString>& digests)
{
    if (!qEnvironmentVariableIsSet("SELFTEST_KEEP"))
        return;
    const QString keep = NativeNames::decode(qgetenv("SELFTEST_KEEP"));
    SafeFileOps::createFolder(keep);
    for (const QString& name : FilePaths::entryNames(work).value_or(QStringList()))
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
        out << "cannot read " << NativeNames::printable(folder) << Qt::endl;
        return 1;
    }
    QStringList pictures;
    for (const QString& name : *names)
        if (isTaken(joined(folder, name)))
            pictures.append(joined(folder, name));
    if (pictures.isEmpty()) {
        out << "no images in " << NativeNames::printable(folder) << Qt::endl;
        return 1;
    }

    // Only a folder of its own: a fixed shared name could hold another run's files, or another
    // user's.
    const auto created = WorkFolders::createUniqueFolder(QDir::tempPath(), workPrefix);
    if (!created) {
        out << "cannot make a work folder in " << NativeNames::printable(QDir::tempPath()) << ": " << created.error().text
            << Qt::endl;
        return 1;
    }
    const QString work = created.value();
    Run state;
    state.copies = copyInto(work, pictures);
    out << "SELF TEST: " << state.copies.size() << " files, working on a copy in " << FilePaths::lastComponent(work)
        << Qt::endl;
    for (const QString& copy : std::as_const(state.copies)) {
        const QString name = FilePaths::lastComponent(copy);
        const std::optional<QByteArray> bytes = readAll(copy);
        state.digests.insert(name, bytes ? sha256(*bytes) : QStringLiteral("unreadable"));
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
    // The work folder stays, copies and outputs in it, for a look after the run: the start line
    // names it.
    return verify(state, out);
}

}
