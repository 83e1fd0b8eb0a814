// The entry of the tessary-window module: compiled into the module only, which exports nothing else.
#include "main/WindowModule.h"

#include "main/EntryMode.h"
#include "main/WindowModes.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int tessaryWindowMain(int argc, char** argv)
{
    static_assert(std::is_same_v<decltype(&tessaryWindowMain), WindowModule::Main>);
    return WindowModes::run(EntryMode::ofProgram(argc, argv), argc, argv);
}
