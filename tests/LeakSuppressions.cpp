// The leaks that LeakSanitizer passes over, each by name. Linked into the driver and every test program.

extern "C" const char* __lsan_default_suppressions()
{
    // Fontconfig keeps what it found when looking for a font that has a rare character, such as an emoji.
    return "leak:libfontconfig.so\n"
           // Qt PDF does not free its reader of a file that turns out to be damaged.
           "leak:QPdfDocumentPrivate::initiateAsyncLoadWithTotalSizeKnown\n";
}

extern "C" const char* __lsan_default_options()
{
    // GCC 12's sanitizer guesses at the bounds of a library's thread-local block, and with a newer C library it now and
    // then guesses wrong and crashes in its search for leaks. Such blocks count as reachable without that.
    return "print_suppressions=0:intercept_tls_get_addr=0";
}
