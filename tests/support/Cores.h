// How many cores the tests may run on, which bounds how many checking processes work side by side.
#pragma once

#include <sched.h>

inline int coresAllowed()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    return ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
}
