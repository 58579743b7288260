// LeakSanitizer's settings for every test program and the driver. The leaks it passes over are each named in the
// suppressions file, with the library, its version and why the leak is not ours.

extern "C" const char* __lsan_default_options()
{
    // GCC 12's sanitizer guesses at the bounds of a library's thread-local block, and with a newer C library it now and
    // then guesses wrong and crashes in its search for leaks. Such blocks count as reachable without that.
    return "print_suppressions=0:intercept_tls_get_addr=0:suppressions=" KVXREF_LEAK_SUPPRESSIONS
#if defined(KVXREF_WHOLE_LEAK_STACKS)
           // The image libraries are built without frame pointers, so only the slower unwinding records their frames in
           // a leak's stack, by which a suppression tells a library's own leak from ours.
           ":fast_unwind_on_malloc=0"
#endif
        ;
}
