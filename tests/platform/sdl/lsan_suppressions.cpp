// SDL's video keeps a desktop-bus connection (libdbus) for the life of the process; its buffer is not a leak of
// ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
