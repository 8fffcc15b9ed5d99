// The parts of an image that an operation leaves as they are.
#pragma once

#include "runtime/plane.h"
#include "runtime/plane_copy.h"

namespace pixtune::enhance {

// The destination may be the source itself.
template <class T, int Channels>
void PassUnchanged(Plane<const T, Channels> src, Plane<T, Channels> dst) {
    if (src.data != dst.data) CopyRows(src, dst);
}

}  // namespace pixtune::enhance
