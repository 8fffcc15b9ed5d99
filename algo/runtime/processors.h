// The two things that the thread pool needs of the operating system beyond POSIX threads.
#pragma once

#include <pthread.h>

#include <cstdint>

namespace pixtune {

int CountProcessors();

// Confines `thread` to the processors in `mask`. A refusal is ignored.
void SetThreadAffinity(pthread_t thread, uint64_t mask);

}  // namespace pixtune
