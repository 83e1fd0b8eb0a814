// A module of ours for the crash child to load, linked without a build ID: a report must say that
// the ID is missing rather than leave the module out or print something that looks like one.
extern "C" __attribute__((visibility("default"))) int tessaryCrashChildModule()
{
    return 1;
}
