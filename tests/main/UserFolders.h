// A user's folders in a test's own place (home, configuration, state, data, cache, runtime and
// temporary folders), a crash report planted in them as the crash catcher leaves one, and a
// census of everything they hold, to tell that a run of `tessary` left them as they were.
#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <sys/stat.h>

class UserFolders
{
public:
    // The crash-reports folder as the next start would find it.
    enum class CrashReports {
        pending,     // a report waiting in "pending" and the last run's "crash.txt" not yet filed
        notWritable, // the same, the folder and "pending" not writable (r-x)
        aFile,       // a plain file where the folder would be: nothing can be written into it
    };

    explicit UserFolders(const QString& root) : m_root(root)
    {
        for (const char* name : {"home", "config", "state", "data", "cache", "runtime", "tmp"})
            QDir().mkpath(path(QString::fromLatin1(name)));
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ~UserFolders()
    {
        // Writable again, so that the test's folder can be removed.
        for (const QString& folder : {crashFolder(), crashFolder() + "/pending"})
            if (QFileInfo(folder).isDir())
                ::chmod(QFile::encodeName(folder).constData(), 0700);
    }

    QString path(const QString& name) const { return m_root + QLatin1Char('/') + name; }
    QString crashFolder() const { return path("state/tessary/Crash reports"); }

    // The environment `tessary` runs in: every folder of the user in the test's place.
    QMap<QString, QString> environment() const
    {
        return {{"HOME", path("home")},        {"XDG_CONFIG_HOME", path("config")}, {"XDG_STATE_HOME", path("state")},
                {"XDG_DATA_HOME", path("data")}, {"XDG_CACHE_HOME", path("cache")},  {"XDG_RUNTIME_DIR", path("runtime")},
                {"TMPDIR", path("tmp")}};
    }

    void plant(CrashReports reports)
    {
        QDir().mkpath(path("state/tessary"));
        if (reports == CrashReports::aFile) {
            QFile file(crashFolder());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a folder\n");
            return;
        }
        ASSERT_TRUE(QDir().mkpath(crashFolder() + "/pending"));
        for (const auto& [name, text] : {std::pair{"/pending/Crash report 2026-01-01 09.00.00.txt", "Tessary 0.1.0\nSIGSEGV\n"},
                                         std::pair{"/crash.txt", "Tessary 0.1.0\nSIGBUS\n"}}) {
            QFile file(crashFolder() + QString::fromUtf8(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        const mode_t mode = reports == CrashReports::notWritable ? 0500 : 0700;
        for (const QString& folder : {crashFolder() + "/pending", crashFolder()})
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
    }

    // Every entry of the user's folders (the temporary folder aside) with its kind, mode, size,
    // time of last change and, for a file, its contents' digest; by path.
    QMap<QString, QString> census() const
    {
        QMap<QString, QString> entries;
        for (const char* name : {"home", "config", "state", "data", "cache", "runtime"}) {
            const QString top = path(QString::fromLatin1(name));
            entries.insert(name, describe(top));
            QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString entry = it.next();
                entries.insert(entry.mid(m_root.size() + 1), describe(entry));
            }
        }
        return entries;
    }

    // What the temporary folder holds at its top.
    QStringList temporaryEntries() const
    {
        return QDir(path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    static QString describe(const QString& entry)
    {
        struct stat status{};
        if (::lstat(QFile::encodeName(entry).constData(), &status) != 0)
            return QStringLiteral("unreadable");
        QString text = QString::asprintf("mode %o size %lld changed %lld.%09ld", unsigned(status.st_mode),
                                         static_cast<long long>(status.st_size), static_cast<long long>(status.st_mtim.tv_sec),
                                         status.st_mtim.tv_nsec);
        if (S_ISREG(status.st_mode)) {
            QFile file(entry);
            if (file.open(QIODevice::ReadOnly))
                text += QStringLiteral(" sha256 ") + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        return text;
    }

    QString m_root;
};
