// Font configuration keeps its caches for the process's life; they are not leaks of ours. Only
// what fontconfig allocates itself is passed over: it never calls back into our code, so no
// allocation of ours has one of its frames. Qt's own libraries, its platform plugin and glib are
// not suppressed, since our handlers run below their frames and a leak of ours there must show.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
