// Gives the calling thread back the processors it had, when a scope that pins it ends.
#pragma once

#include <sched.h>

namespace pixtune::test {

// A pool's affinity call also pins the thread that makes it, which is the test's own: without this,
// every later test in the process would run on the pinned processors.
class KeepProcessors {
public:
    KeepProcessors() { sched_getaffinity(0, sizeof(allowed_), &allowed_); }
    ~KeepProcessors() { sched_setaffinity(0, sizeof(allowed_), &allowed_); }
    KeepProcessors(const KeepProcessors&) = delete;
    KeepProcessors& operator=(const KeepProcessors&) = delete;

    [[nodiscard]] bool Has(int processor) const { return CPU_ISSET(processor, &allowed_) != 0; }

private:
    cpu_set_t allowed_{};
};

}  // namespace pixtune::test
