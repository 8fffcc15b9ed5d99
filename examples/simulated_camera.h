// Stands in for a real camera, faults included: its lens darkens the corners and blurs a little,
// its colour filters leak into each other, and its sensor is noisy.
#pragma once

#include "picture.h"

namespace demo {

enum class Subject {
    kWhiteWall,  // evenly lit, for lens shading
    kGreyRamp,   // from black to white, for noise at every level
    kScene,      // the colour chart, and fine detail
};

// `gain` is in decibels; the exposure time makes up for it, so that only the noise grows.
Mosaic Capture(Subject subject, float gain);

}  // namespace demo
