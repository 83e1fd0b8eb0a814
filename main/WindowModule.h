#pragma once
// The one function of the tessary-window module (WindowModes.h), looked up by this name once the
// executable has found its mode to be one of the module's.

namespace WindowModule {

// Decides the mode again from the same arguments and runs it; answers the exit status.
using Main = int (*)(int argc, char** argv);

constexpr const char* moduleFile = "tessary-window.so";
constexpr const char* mainName = "tessaryWindowMain";

} // namespace WindowModule
