/*
 * Parses text line by line into a hash of groups, each a hash of keys, which value() then
 * searches. read() adds the file handling and a size limit before it hands the bytes to parse().
 */
#include "main/DesktopEntryFile.h"

#include <QFile>

std::optional<DesktopEntryFile> DesktopEntryFile::read(const QString& path)
{
    // This is 1,048,576 bytes, and a file of exactly that size is still read.
    constexpr qint64 largest = 1 << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largest)
        return std::nullopt;
    return parse(file.read(largest));
}

DesktopEntryFile DesktopEntryFile::parse(const QByteArray& text)
{
    DesktopEntryFile entry;
    QHash<QString, QString>* group = nullptr;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A repeated header returns to the same group and adds to it.
            group = &entry.m_groups[line.mid(1, line.size() - 2)];
            continue;
        }
        // Only the first equals sign splits, so "Exec=a=b" gives Exec the value "a=b"; position 0
        // would mean an empty key.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The first occurrence of a key in a group counts; lines outside a group mean nothing.
        if (group && equals > 0 && !group->contains(line.left(equals).trimmed()))
            group->insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return entry;
}

std::optional<QString> DesktopEntryFile::value(const QString& group, const QString& key) const
{
    const auto found = m_groups.constFind(group);
    if (found == m_groups.constEnd() || !found->contains(key))
        return std::nullopt;
    return found->value(key);
}
