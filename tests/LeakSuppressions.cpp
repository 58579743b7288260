// The leaks that LeakSanitizer passes over, each by name. Linked into the driver and every test program.

// Fontconfig keeps what it found when looking for a font that has a rare character, such as an emoji.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
