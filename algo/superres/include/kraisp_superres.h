// The rescaling library: shrinks a region of a Mono8, Mono12, planar RGB8 or packed RGB8 image by
// Scale / 1000. Each output sample is a weighted sum of 4 x 4 source samples, truncated, with
// weights tuned to lower noise as binning that many pixels would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/config.h"
#include "runtime/image.h"
#include "runtime/instance.h"
#include "runtime/memory_table.h"

namespace pixtune::superres {

inline constexpr int32_t kEnableRescale = 1;  // the only valid enable mask

// Three resamplers, each with an init that builds its tables from the keys and the region size.
// Every in record is a KRAISP_SUPERRES_IN; every resampling writes a KRAISP_SUPERRES_OUT.
enum ProcessType : uint32_t {
    // Floating point, on the pool. Refuses a region size or a scale other than that of its init.
    kProcessInit4Tap = 1,
    kProcessResample4Tap = 2,
    // Fixed point, with a table of weights by distance. Serves any region and the current scale.
    kProcessInitFixed = 3,
    kProcessResampleFixed = 4,
    // Fixed point, with a table of weights by phase. Keeps the scale and output size of its init.
    kProcessInitQ11 = 5,  // writes a KRAISP_SUPERRES_Q11_INFO
    kProcessResampleQ11 = 6,
};

inline constexpr uint32_t kKeyInterMethod = 0x03060001;
inline constexpr uint32_t kKeyScale = 0x03060002;

enum Interpolation : int32_t { kBicubic = 1, kLanczos = 2 };

// A scale is source pixels per output pixel, in thousandths.
inline constexpr int32_t kUnitScale = 1000;  // the smallest: the region is copied
inline constexpr int32_t kMaxScale = 2800;

inline constexpr int32_t kMinSide = 8;  // of an image and of a region

inline constexpr Status kErrRegion{0x10406000};
inline constexpr Status kErrScaleStep{0x10406001};  // a phase table needs a multiple of 10

}  // namespace pixtune::superres

namespace pixtune {

struct SuperResContext;

struct KRAISP_SUPERRES_CREATE_PARAM {
    int32_t nWidth;  // of the largest source image
    int32_t nHeight;
    int32_t nModuEnable;
    int32_t nThreadNum;  // 0 to 64
    uint8_t reserved[56];
    THREADPOOL_HANDLE* pThreadPool;  // may be null when nThreadNum is 1
};
static_assert(sizeof(KRAISP_SUPERRES_CREATE_PARAM) == 80);

struct KRAISP_SUPERRES_IN {
    KRAISP_IMAGE image;  // without row padding; stride 0 serves every plane
    KRAISP_ROI_RECT roi;
    uint8_t reserved[32];
};
static_assert(sizeof(KRAISP_SUPERRES_IN) == 144 && offsetof(KRAISP_SUPERRES_IN, roi) == 96);

// The caller sets the planes and the library the data type, size and strides. Rows have no padding.
// Each side is that of the region times 1000 / Scale, rounded down to even; a copy keeps its size.
struct KRAISP_SUPERRES_OUT {
    KRAISP_IMAGE image;
    uint8_t reserved[32];
};
static_assert(sizeof(KRAISP_SUPERRES_OUT) == 128);

struct KRAISP_SUPERRES_Q11_INFO {
    int32_t InterMethod;
    int32_t Scale;
    void* pTable;  // set by the caller; receives the phase table, at most 808 bytes
    int32_t nTableBytes;
    int32_t nPhaseCount;
    int32_t nOutHeight;
    int32_t nOutWidth;
    int32_t nOutStride;
    uint8_t reserved[28];
};
static_assert(sizeof(KRAISP_SUPERRES_Q11_INFO) == 64 &&
              offsetof(KRAISP_SUPERRES_Q11_INFO, nTableBytes) == 16);

Status KRAISP_SUPERRES_GetMemSize(const KRAISP_SUPERRES_CREATE_PARAM* param, MemTab* table);

// ALG_Destroy ends the instance.
Status KRAISP_SUPERRES_Create(const KRAISP_SUPERRES_CREATE_PARAM* param, MemTab* table,
                              SuperResContext** handle);

// A new value of a key rebuilds no table: that takes another init.
Status KRAISP_SUPERRES_SetConfig(SuperResContext* handle, uint32_t type, const void* record,
                                 uint64_t size);

// Resampling without a suitable init gives kErrNullPointer.
Status KRAISP_SUPERRES_Process(SuperResContext* handle, uint32_t type, const void* in,
                               uint64_t inSize, void* out, uint64_t outSize);

}  // namespace pixtune
