// The front end's own statuses. Pixtune.h says what each means.
#pragma once

#include <Pixtune.h>

#include "runtime/status.h"

namespace pixtune {

inline constexpr Status kApiErrHandle{ZT_ISP_E_HANDLE};
inline constexpr Status kApiErrUnsupported{ZT_ISP_E_UNSUPPORTED};
inline constexpr Status kApiErrBufferSize{ZT_ISP_E_BUFFER_SIZE};
inline constexpr Status kApiErrNotReady{ZT_ISP_E_NOT_READY};
inline constexpr Status kApiErrArgument{ZT_ISP_E_ARGUMENT};
inline constexpr Status kApiErrResource{ZT_ISP_E_RESOURCE};
inline constexpr Status kApiErrEmptyPipeline{ZT_ISP_E_EMPTY_PIPELINE};
inline constexpr Status kApiErrFile{ZT_ISP_E_FILE};
inline constexpr Status kApiErrLogRotation{0x80000101};  // never reaches the host

}  // namespace pixtune
