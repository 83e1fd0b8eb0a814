/*
 * Writes the command line's help text to the stream the caller passes, so the caller chooses where
 * it goes.
 */
#include "main/Usage.h"

#include "Platform/Bundle/AppIdentity.h"

namespace Usage {

void print(QTextStream& out)
{
    // The heading takes name and version from AppIdentity, while the command in the usage lines is
    // fixed text. Nothing is flushed here; that is left to the caller's stream.
    out << AppIdentity::name() << ' ' << AppIdentity::version() << '\n'
        << "Makes image files smaller and converts them between JPEG, PNG, WebP, AVIF, HEIC and JPEG XL.\n"
        << "\n"
        << "Usage: tessary [--version] [--help]\n"
        << "       tessary --open FILE...   (hands the files to the running Tessary)\n"
        << "       tessary compress --preset ID [--output-dir DIR] FILE...   (see tessary compress --help)\n"
        << "       tessary --selftest FOLDER   (compresses copies of FOLDER's pictures and checks the results)\n"
        << "Developer modes: --snapshot FOLDER, --dump-menu, --bundle-report, --spec-diff [--spec-facts TEXT]\n"
        << "\n"
        << "Other words do not stop the window from opening: each is ignored and named in one line on\n"
        << "standard error. Files to open go after --open.\n";
}

}
