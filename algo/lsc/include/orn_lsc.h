// The lens-shading library: makes a map of one gain per pixel from an image of a flat field, and
// multiplies images by such a map. It takes Mono and Bayer images of 8 to 16 bits without row
// padding, runs on the calling thread and lives in one block of the caller's ordinary heap memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/config.h"
#include "runtime/data_type.h"
#include "runtime/status.h"

namespace pixtune::lsc {

enum Mode : uint8_t {
    kModeCorrect = 0,    // applies the gain map
    kModeCalibrate = 1,  // writes the gain map, then applies it if there is a destination
};

// The level to which a calibration brings the flat field.
enum Method : int32_t {
    kMethodCentre = 0,
    kMethodBrightestArea = 1,
    kMethodTargetGray = 2,
};

inline constexpr uint32_t kKeyMethod = 20;
inline constexpr uint32_t kKeyTargetGray = 21;  // 0 to the largest sample
inline constexpr uint32_t kKeyPadCoef = 24;     // 1..5: 1 holds the edge level, 2 keeps its slope
inline constexpr uint32_t kKeyReserved = 25;    // 1..16, without effect
inline constexpr uint32_t kKeyMode = 32;        // an instance created to correct cannot calibrate
inline constexpr uint32_t kKeyGainIntegerBits = 33;  // 1..8; by default 7 for 8-bit images, else 3
inline constexpr uint32_t kKeyIgnored = 0x80000000;

inline constexpr int kGainBits = 16;  // integer and fraction bits together

inline constexpr int32_t kMinSide = 16;
inline constexpr int32_t kMaxSide = 65535;

inline constexpr Status kErrNoDestination{0x10000000};

}  // namespace pixtune::lsc

namespace pixtune {

struct LscState;

// Of the requested section counts and of the data type, only the low 16 bits are read.
struct ORN_LSC_CREATE_PARAM {
    int32_t nWidth;
    int32_t nHeight;
    int32_t nSecNumW;  // calibration only: sections across
    int32_t nSecNumH;
    lsc::Mode enMode;
    KRAISP_DATA_TYPE enDataType;
    uint8_t reserved[16];
};
static_assert(sizeof(ORN_LSC_CREATE_PARAM) == 40 &&
              offsetof(ORN_LSC_CREATE_PARAM, enDataType) == 20);

struct ORN_LSC_MEMTAB {
    void* pBase;
    uint32_t nSize;
    uint32_t nAlignment;  // advisory: the alignment of the heap is enough
};
static_assert(sizeof(ORN_LSC_MEMTAB) == 16);

struct ORN_LSC_PROC_IN {
    uint16_t* pGainMap;  // one fixed-point gain per pixel; written only when calibrating
    const void* pSrc;
    uint32_t reserved[2];
};

struct ORN_LSC_PROC_OUT {
    void* pDst;  // may be the source, and may be null when calibrating
    uint32_t reserved[2];
};

using ORN_LSC_CONFIG_PARAM = KRAISP_CONFIG_PARAM;

// For a calibration this replaces the requested section counts with those of the grid it will use.
Status ORN_LSC_GetMemSize(ORN_LSC_CREATE_PARAM* param, ORN_LSC_MEMTAB* memory);

// Takes the record as the size query left it. There is no destroy: the block is the caller's.
Status ORN_LSC_Create(const ORN_LSC_CREATE_PARAM* param, const ORN_LSC_MEMTAB* memory,
                      LscState** handle);

// The only configuration type is kConfigKey.
Status ORN_LSC_SetConfig(LscState* handle, uint32_t type, const ORN_LSC_CONFIG_PARAM* param,
                         uint32_t size);

Status ORN_LSC_Process(LscState* handle, const ORN_LSC_PROC_IN* in, const ORN_LSC_PROC_OUT* out);

}  // namespace pixtune
