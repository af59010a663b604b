// SDL keeps a few blocks of its audio start-up, and its desktop-bus connection (libdbus) when a session bus is
// there, for the life of the process (it is never quit here); they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2-2.0.so\nleak:libdbus-1.so\n";
}
