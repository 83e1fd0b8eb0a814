/*
 * Opens a shared library with dlopen on first need and finds its functions by name. Every route
 * goes through load(), which leaves either a handle or a reason behind. loadFailure() reports that
 * reason as it is and missing() wraps it in a sentence, while function() ends the program on
 * failure. The two path helpers only work out where the program's own files lie and load nothing.
 */
#include "Platform/Libraries/OnDemandLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <dlfcn.h>

void OnDemandLibrary::load()
{
    // Threads arriving together wait here until the first has finished, so afterwards they can
    // read m_handle and m_reason without a lock. A failed load also counts as done and is not
    // repeated.
    std::call_once(m_once, [this] {
        // Its symbols stay its own: nothing else in the process binds to them by accident.
        m_handle = ::dlopen(m_fileName.constData(), (m_binding == Binding::atLoading ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
        if (!m_handle) {
            // Reading dlerror clears it, so the text is taken once and kept. The file name stands
            // in when there is none.
            const char* reason = ::dlerror();
            m_reason = QString::fromLocal8Bit(reason ? QByteArray(reason) : m_fileName);
        }
    });
}

std::optional<QString> OnDemandLibrary::loadFailure()
{
    load();
    if (m_handle)
        return std::nullopt;
    return m_reason;
}

std::optional<QString> OnDemandLibrary::missing()
{
    const std::optional<QString> reason = loadFailure();
    if (!reason)
        return std::nullopt;
    return QStringLiteral("A library this picture needs couldn't be loaded (%1).").arg(*reason);
}

void* OnDemandLibrary::function(const char* name)
{
    if (const std::optional<QString> reason = missing())
        qFatal("%s", qPrintable(*reason));
    void* address = ::dlsym(m_handle, name);
    if (!address)
        qFatal("%s has no function %s.", m_fileName.constData(), name);
    return address;
}

QByteArray OnDemandLibrary::besideProgram(const char* fileName)
{
    // /proc/self/exe links to the running program. Resolving it gives the program's real folder,
    // whatever the working directory or a symbolic link used to start it.
    return QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + u'/' + QString::fromUtf8(fileName));
}

QByteArray OnDemandLibrary::programModule(const char* fileName)
{
    const QByteArray beside = besideProgram(fileName);
    if (QFileInfo(QFile::decodeName(beside)).isFile())
        return beside;
    // This path is returned without checking that it exists; a wrong one shows up only when it is
    // loaded.
    return QByteArray(TESSARY_BUILD_FOLDER "/") + fileName;
}
