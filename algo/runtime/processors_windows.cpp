/*
 * Asks the Windows API for both, passing the mask on unconverted along with the thread's native
 * handle.
 */
#include <windows.h>

#include "processors.h"

namespace pixtune {

int CountProcessors() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

void SetThreadAffinity(pthread_t thread, uint64_t mask) {
    SetThreadAffinityMask(pthread_gethandle(thread), mask);
}

}  // namespace pixtune
