#include "main/MenuProofSource.h"

namespace MenuProofSource {

// The application's menus are not part of this build yet: the dump says "no main menu".
QMenuBar* mainMenuBar()
{
    return nullptr;
}

}
