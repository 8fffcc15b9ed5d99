// From a checked process call to the kernel for its method, format and processor.
#pragma once

#include "context.h"
#include "job.h"

namespace pixtune::cfa {

// Of a demosaic's destination only the first plane pointer counts.
Status CheckDestination(const KRAISP_IMAGE* destination);

// The job of a call whose descriptors and settings have been checked. Its phase is the mosaic's.
DemosaicJob MakeJob(const KRAISP_IMAGE& source, const KRAISP_IMAGE& destination,
                    const CfaRunParam& run, MemoryBlock workBuffer);

// Checks the destination and the combination of settings, then demosaics a checked source.
Status CFA_Demosaic(const KRAISP_IMAGE& source, const KRAISP_IMAGE* destination,
                    const CfaRunParam& run, MemoryBlock workBuffer);

}  // namespace pixtune::cfa
