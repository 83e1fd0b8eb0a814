#pragma once
// What binutils (part of the toolchain) read from our built files, to hold a crash report to:
// the notes readelf lists and the functions addr2line finds at an offset of a module.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << ' ' << arguments.join(' ').toStdString() << " failed: "
                      << tool.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

[[maybe_unused]] QString readelfNotes(const QString& file)
{
    return toolOutput(QStringLiteral("readelf"), {QStringLiteral("-n"), file});
}

// The GNU build ID as readelf gives it; empty when the file has none.
[[maybe_unused]] QString buildIdOf(const QString& file)
{
    static const QRegularExpression id(QStringLiteral("Build ID: ([0-9a-f]+)"));
    return id.match(readelfNotes(file)).captured(1);
}

// The functions at `offset` of `module`, innermost first when some were inlined there.
[[maybe_unused]] QStringList functionsAt(const QString& module, quint64 offset)
{
    const QStringList lines = toolOutput(QStringLiteral("addr2line"),
                                         {QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-i"), QStringLiteral("-e"),
                                          module, QStringLiteral("0x") + QString::number(offset, 16)})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList functions;
    for (qsizetype i = 0; i < lines.size(); i += 2) // a function's name, then its file and line
        functions.append(lines[i]);
    return functions;
}

}
