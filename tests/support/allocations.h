// Counting heap allocations. A program that links pixtune_allocations has its operator new
// replaced, which the sanitizers do not allow.
#pragma once

namespace pixtune::test {

// The calls of operator new that any thread has made so far.
int Allocations();

}  // namespace pixtune::test
