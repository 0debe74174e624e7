// Leak-checker suppressions for this test binary: SDL's D-Bus link (opened by the audio and
// video start-up) keeps one buffer that D-Bus itself never frees. Only system libraries are
// named here; our own code is never suppressed.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
