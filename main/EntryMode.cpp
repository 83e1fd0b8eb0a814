#include "main/EntryMode.h"

namespace {

std::optional<QString> valueOf(const QStringList& arguments, const QString& word)
{
    const qsizetype at = arguments.indexOf(word);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

}

EntryMode EntryMode::decide(const QStringList& arguments, const QProcessEnvironment& environment)
{
    using Kind = EntryMode::Kind;
    EntryMode mode;
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("compress")) {
        mode.kind = Kind::compress;
        return mode;
    }
    mode.checksToolkit = arguments.contains(QStringLiteral("--snapshot")) || arguments.contains(QStringLiteral("--spec-diff"));
    const auto as = [&mode](Kind kind) {
        mode.kind = kind;
        return mode;
    };
    if (const auto folder = valueOf(arguments, QStringLiteral("--snapshot"))) {
        mode.folder = *folder;
        return as(Kind::snapshot);
    }
    if (arguments.contains(QStringLiteral("--dump-menu")))
        return as(Kind::menuDump);
    if (const auto folder = valueOf(arguments, QStringLiteral("--selftest"))) {
        mode.folder = *folder;
        return as(Kind::selfTest);
    }
    if (arguments.contains(QStringLiteral("--spec-diff"))) {
        mode.facts = valueOf(arguments, QStringLiteral("--spec-facts"));
        return as(Kind::specDiff);
    }
    if (arguments.contains(QStringLiteral("--bundle-report")))
        return as(Kind::bundleReport);
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return as(Kind::usage);
    if (arguments.contains(QStringLiteral("--version")))
        return as(Kind::version);
    if (environment.contains(QStringLiteral("XCTestBundlePath")))
        return as(Kind::testHost);
    return as(Kind::application);
}
