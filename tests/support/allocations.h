// Counting and failing what the library asks of the system. A program that links
// pixtune_allocations has its operator new replaced, which the sanitizers do not allow.
#pragma once

namespace pixtune::test {

// The calls of operator new that any thread has made so far, and the blocks not yet deleted.
int Allocations();
int LiveAllocations();

// Each lets `successes` more calls succeed and makes the one after them fail.
void FailAllocationAfter(int successes);
void FailThreadStartAfter(int successes);

// Withdraws both, and tells whether a failure took place.
bool StopFailing();

}  // namespace pixtune::test
