// A desktop entry file (the freedesktop.org format) read as its groups of keys and values, as far
// as the bundle report needs: values as written, no locale or escape handling.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

class DesktopEntryFile
{
public:
    // None when the file cannot be read or is larger than any desktop entry.
    static std::optional<DesktopEntryFile> read(const QString& path);
    static DesktopEntryFile parse(const QByteArray& text);

    std::optional<QString> value(const QString& group, const QString& key) const;

private:
    QHash<QString, QHash<QString, QString>> m_groups;
};
