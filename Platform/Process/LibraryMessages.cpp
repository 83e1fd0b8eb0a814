/*
 * Sends library messages to standard error: Qt's pass through fromQt() into write(), which prints
 * only when shown() allows it.
 */
#include "Platform/Process/LibraryMessages.h"

#include <QtGlobal>

#include <cstdio>

namespace LibraryMessages {

namespace {

void fromQt(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Printed directly, since write() would drop the text while debugging is off.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "tessary: %s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        return; // Qt ends the process after this
    }
    QByteArray source("qt ");
    source += context.category ? context.category : "default";
    write(source, text);
}

}

bool shown()
{
    static const bool on = [] {
        const QByteArray value = qgetenv("TESSARY_DEBUG");
        return !value.isEmpty() && value != "0";
    }();
    return on;
}

void write(QByteArrayView source, const QString& text)
{
    if (!shown())
        return;
    // A byte view need not end in a null byte, so the precision limits how much is read.
    std::fprintf(stderr, "tessary [%.*s]: %s\n", int(source.size()), source.data(), text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void installForQt()
{
    qInstallMessageHandler(fromQt);
}

}
