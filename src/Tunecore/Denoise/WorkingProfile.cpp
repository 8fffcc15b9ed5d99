/*
 * Resets the working copy after a successful load, and refills it from the file's bytes when a
 * frame's gain differs from the last one.
 */
#include "Tunecore/Denoise/WorkingProfile.h"

#include <cstring>

namespace pixtune {

Status WorkingProfile::Renew(Status loaded) {
    PIXTUNE_TRY(loaded);
    copy_ = {};
    gain_.reset();
    return kOk;
}

Status WorkingProfile::Prepare(float gain) {
    if (!file_.IsLoaded() || gain_ == gain) return kOk;
    if (copy_.Data() == nullptr) PIXTUNE_TRY(copy_.Allocate(file_.Size()));
    std::memcpy(copy_.Data(), file_.Data(), file_.Size());
    gain_ = gain;
    return kOk;
}

}  // namespace pixtune
