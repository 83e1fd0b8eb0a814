// The toolkit label of the `tessary` executable (see LinkedSDK.h). Compiled into the executable
// only, never into a library, so that the label says which Qt this program was built against.
// CMake passes the packed version as TESSARY_TOOLKIT_LABEL.
#include "main/LinkedSDK.h"

#include <QtGlobal>

#define TESSARY_TEXT(x) #x
#define TESSARY_VALUE_TEXT(x) TESSARY_TEXT(x)

static_assert(TESSARY_TOOLKIT_LABEL == QT_VERSION, "the label names the Qt whose headers this build uses");
static_assert(LinkedSDK::noteType == 1 && sizeof LinkedSDK::noteOwner == 8, "the note below spells these out");

// A note section (type SHT_NOTE, allocated) lands in a PT_NOTE segment of the executable, where
// LinkedSDK finds it at run time. "%note" rather than "@note": '@' starts a comment on some targets.
asm(".pushsection .note.tessary.toolkit, \"a\", %note\n"
    ".balign 4\n"
    ".long 8\n"         // owner size: "Tessary" and its terminator
    ".long 4\n"         // descriptor size
    ".long 1\n"         // type: the toolkit label
    ".asciz \"Tessary\"\n"
    ".balign 4\n"
    ".long " TESSARY_VALUE_TEXT(TESSARY_TOOLKIT_LABEL) "\n"
    ".popsection\n");
