/*
 * Counts the processors that are online, and confines threads by way of a cpu_set_t.
 */
#include <sched.h>
#include <unistd.h>

#include <bit>

#include "processors.h"

namespace pixtune {

int CountProcessors() {
    return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

void SetThreadAffinity(pthread_t thread, uint64_t mask) {
    cpu_set_t processors;
    CPU_ZERO(&processors);
    // Each pass clears the lowest set bit: 0b1010 adds processors 1 and 3.
    for (; mask != 0; mask &= mask - 1) CPU_SET(std::countr_zero(mask), &processors);
    pthread_setaffinity_np(thread, sizeof(processors), &processors);
}

}  // namespace pixtune
