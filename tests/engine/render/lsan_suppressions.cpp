// What the system's display libraries keep until the process ends (SDL's desktop-bus connection and the X11
// client libraries): not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libSDL2-2.0.so\n";
}
