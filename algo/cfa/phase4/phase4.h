// CFA_NH for the cell R B / G G, whose even rows hold red and blue and whose odd rows hold only
// green. The same portable code serves every processor, on the calling thread.
#pragma once

#include "job.h"
#include "runtime/image.h"

namespace pixtune::cfa {

// Writes either channel order.
void CFA_DemosaicNH8uToRgb8Phase4(const DemosaicJob& job);

// Demosaics 8 or 12 bits without smoothing, and averages each whole cell into one RGB8 pixel.
// Sets the size and the stride of `destination`, whose plane is the job's.
void CFA_DispatchHalfSize(const DemosaicJob& job, int32_t sourceStride, KRAISP_IMAGE& destination);

}  // namespace pixtune::cfa
