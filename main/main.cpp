// The `tessary` executable. The command line and the environment are read before any window,
// model or application object exists; they decide what this process is (EntryMode.h), and that
// mode then runs alone and answers the exit status.
//
// The executable itself holds only the command line, the usage text and the version, with the
// engine and the codecs they need. Every other mode lives in the window module beside it
// (WindowModes.h), loaded only for those modes: the widget and network libraries and the
// window's own code are then never loaded or relocated when one picture is compressed.
#include "main/CompressCommand.h"
#include "main/EntryMode.h"
#include "main/LinkedSDK.h"
#include "main/Usage.h"
#include "main/WindowModule.h"

#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Libraries/OnDemandLibrary.h"
#include "Platform/Process/LibraryMessages.h"
#include "Platform/Process/PictureMemory.h"

#include <QTextStream>

#include <cerrno>
#include <unistd.h>

namespace {

// The refusal goes out as one write, so that it is never interleaved with another process's lines.
int refuse(const QString& message)
{
    const QByteArray line = QStringLiteral("✗ ").toUtf8() + message.toUtf8() + '\n';
    while (::write(STDERR_FILENO, line.constData(), size_t(line.size())) < 0 && errno == EINTR) {
    }
    return 3;
}

int runWindowModule(int argc, char** argv)
{
    // Always the one beside this executable, built or installed with it: a module of another build
    // would run another version's window.
    OnDemandLibrary module(OnDemandLibrary::besideProgram(WindowModule::moduleFile), OnDemandLibrary::Binding::atFirstCall);
    if (const std::optional<QString> reason = module.loadFailure()) {
        QTextStream(stderr) << QStringLiteral("Tessary's window couldn't be started: its module couldn't be loaded (%1).")
                                   .arg(*reason)
                            << '\n';
        return 1;
    }
    return module.function<WindowModule::Main>(WindowModule::mainName)(argc, argv);
}

}

int main(int argc, char** argv)
{
    const EntryMode mode = EntryMode::ofProgram(argc, argv);
    // Before anything else runs: a process that runs the engine starts afresh with its big buffers
    // on huge pages. For the command line the second start (the libraries loaded again) cost more
    // than the huge pages gave back.
    if (mode.restartsForHugePages())
        PictureMemory::restartWithHugePages(argv);
    else
        PictureMemory::settleAfterRestart();
    // Qt's notes for developers (the runtime folder, fonts, the bus) stay off the user's terminal.
    LibraryMessages::installForQt();
    using Kind = EntryMode::Kind;
    // A command line that cannot be run is said as such whatever this build is.
    if (mode.kind == Kind::refused) {
        QTextStream(stderr) << mode.refusalText();
        return EntryMode::refusalStatus;
    }
    if (mode.checksToolkit) {
        if (const auto message = LinkedSDK::refusal(LinkedSDK::ofThisProcess()))
            return refuse(*message);
    }
    switch (mode.kind) {
    case Kind::compress:
        return CompressCommand::main(argc, argv);
    case Kind::usage: {
        QTextStream out(stdout);
        Usage::print(out);
        return 0;
    }
    case Kind::version:
        QTextStream(stdout) << AppIdentity::name() << ' ' << AppIdentity::version() << '\n';
        return 0;
    default:
        return runWindowModule(argc, argv);
    }
}
