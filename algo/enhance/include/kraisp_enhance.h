// The enhancement library: sharpening, contrast and tone tables.
//
// It takes Mono and Bayer images of 8 to 16 bits, and planar or packed RGB8 and BGR8. An image
// operation changes one region and copies the rest of the frame. The destination is either the
// source itself or does not overlap it; it takes the source's data type, so its description must
// give samples at least as wide as the source's (0x10000007 otherwise). Everything runs on the
// calling thread, one call at a time for each instance, and ALG_Destroy ends the instance.
//
// Part of the region passes unchanged:
//   - row 0, through contrast, tone tables, and the sharpening of Mono8 and colour images;
//   - Radius samples along every side, through the sharpening of deeper Mono images;
//   - 2 x Radius samples along every side, through the sharpening of Bayer images.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/config.h"
#include "runtime/image.h"
#include "runtime/memory_table.h"
#include "runtime/status.h"
#include "runtime/thread_pool.h"

namespace pixtune {
namespace enhance {

// Bits of nModuEnable.
inline constexpr int32_t kEnableSharpen = 0x1;
inline constexpr int32_t kEnableContrast = 0x2;
inline constexpr int32_t kEnableLut = 0x4;

// Process types, with their in and out records.
enum ProcessType : uint32_t {
    kProcessSharpen = 1,   // IMAGE_IN, IMAGE_OUT
    kProcessContrast = 2,  // IMAGE_IN, IMAGE_OUT
    kProcessLutGen = 3,    // LUTGEN_IN, LUTGEN_OUT
    kProcessLutApply = 4,  // LUTAPPLY_IN, IMAGE_OUT
};

// Keys of sharpening, which moves each sample away from the mean of its neighbourhood.
inline constexpr uint32_t kKeyAmount = 0x03060001;     // 0 to 500; stored, without effect
inline constexpr uint32_t kKeyRadius = 0x03060002;     // 1 to 21
inline constexpr uint32_t kKeyThreshold = 0x03060003;  // 0 to 255: the dead zone, in 8-bit levels
inline constexpr uint32_t kKeyPosAmount = 0x03060004;  // 0 to 500 percent, above the mean
inline constexpr uint32_t kKeyNegAmount = 0x03060005;  // 0 to 500 percent, below the mean

// The key of contrast, which moves each sample away from the mean of the region.
inline constexpr uint32_t kKeyFactor = 0x03060102;  // 1 to 10000 percent

}  // namespace enhance

struct EnhanceContext;

struct KRAISP_ENHANCE_CREATE_PARAM {
    int32_t nWidth;  // of the largest region; each side at least 8
    int32_t nHeight;
    int32_t nModuEnable;
    int32_t nThreadNum;  // 0 to 64; like the pool, not used
    uint32_t reserved[14];
    THREADPOOL_HANDLE* pThreadPool;
};
static_assert(sizeof(KRAISP_ENHANCE_CREATE_PARAM) == 80);

struct KRAISP_ENHANCE_IMAGE_IN {
    KRAISP_IMAGE image;  // each side at least 8
    KRAISP_ROI_RECT roi;
    uint32_t reserved[32];
};
static_assert(sizeof(KRAISP_ENHANCE_IMAGE_IN) == 240);

struct KRAISP_ENHANCE_IMAGE_OUT {
    KRAISP_IMAGE image;  // of the source's size; receives the source's data type
    uint32_t reserved[32];
};
static_assert(sizeof(KRAISP_ENHANCE_IMAGE_OUT) == 224);

// A tone table holds the output for each sample value of a depth: bytes at 8 bits, 16-bit words
// above. Hosts store it as a file, so 10-bit entries stay scaled by 4.
struct KRAISP_ENHANCE_LUTGEN_IN {
    float fGamma;               // the exponent, applied last; at least 2^-23
    float fContrast;            // -1 to 1, for slopes of 1 to 89 degrees
    float fLum;                 // -1 to 1
    KRAISP_DATA_TYPE lut_type;  // of the images that the table is for
    uint32_t reserved[32];
};
static_assert(sizeof(KRAISP_ENHANCE_LUTGEN_IN) == 144);

struct KRAISP_ENHANCE_LUTGEN_OUT {
    void* lut_data;   // the caller's buffer; null gives kErrNullPointer, and the length
    int32_t nLutLen;  // in bytes
    KRAISP_DATA_TYPE lut_type;
    uint32_t reserved[64];
};
static_assert(sizeof(KRAISP_ENHANCE_LUTGEN_OUT) == 272);

// A sample above the largest value of its depth takes the table's last entry.
struct KRAISP_ENHANCE_LUTAPPLY_IN {
    KRAISP_IMAGE image;
    KRAISP_ROI_RECT roi;
    const void* lut_data;
    int32_t lut_len;            // in bytes; any but the data type's length gives kErrNullPointer
    KRAISP_DATA_TYPE lut_type;  // that of the image
    uint32_t reserved[64];
};
static_assert(sizeof(KRAISP_ENHANCE_LUTAPPLY_IN) == 384 &&
              offsetof(KRAISP_ENHANCE_LUTAPPLY_IN, lut_data) == 112);

Status KRAISP_ENHANCE_GetMemSize(const KRAISP_ENHANCE_CREATE_PARAM* param, MemTab* table);

Status KRAISP_ENHANCE_Create(const KRAISP_ENHANCE_CREATE_PARAM* param, MemTab* table,
                             EnhanceContext** handle);

// `type` is a KRAISP_CONFIG_TYPE. A processor mask is accepted without effect.
Status KRAISP_ENHANCE_SetConfig(EnhanceContext* handle, uint32_t type, const void* record,
                                uint64_t size);

Status KRAISP_ENHANCE_Process(EnhanceContext* handle, uint32_t type, const void* in,
                              uint64_t inSize, void* out, uint64_t outSize);

}  // namespace pixtune
