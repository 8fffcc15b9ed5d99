// The colour library: matrix, lookup-table and six-axis correction, the calibrations that fit them
// to a colour chart, and purple-fringing correction. One instance serves one call at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "runtime/config.h"
#include "runtime/image.h"
#include "runtime/instance.h"
#include "runtime/memory_table.h"
#include "runtime/status.h"
#include "runtime/thread_pool.h"

namespace pixtune::color {

// Each takes the records of its name. The stages' out record is the destination KRAISP_IMAGE.
enum ProcessType : uint32_t {
    kProcessCcmCalib = 1,
    kProcessCcm = 2,
    kProcessClutCalib = 3,
    kProcessClutCalculate = 4,
    kProcessClutLookup = 5,  // through a table of all 8-bit colours, built by the first call
    kProcessSixAxisCalculate = 6,
    kProcessSixAxisLookup = 7,  // likewise
    kProcessSixAxisCalib = 8,
    kProcessSaturation = 9,
    kProcessPurpleFringe = 10,
};

// The bit of nModuEnable that admits a process type.
constexpr int32_t EnableBit(ProcessType type) {
    return 1 << (type - 1);
}

inline constexpr int32_t kEnableCcmCalib = EnableBit(kProcessCcmCalib);
inline constexpr int32_t kEnableCcm = EnableBit(kProcessCcm);
inline constexpr int32_t kEnableClutCalib = EnableBit(kProcessClutCalib);
inline constexpr int32_t kEnableClut =
    EnableBit(kProcessClutCalculate) | EnableBit(kProcessClutLookup);
inline constexpr int32_t kEnableSixAxis =
    EnableBit(kProcessSixAxisCalculate) | EnableBit(kProcessSixAxisLookup);
inline constexpr int32_t kEnableSixAxisCalib = EnableBit(kProcessSixAxisCalib);
inline constexpr int32_t kEnableSaturation = EnableBit(kProcessSaturation);
inline constexpr int32_t kEnablePurpleFringe = EnableBit(kProcessPurpleFringe);
inline constexpr int32_t kEnableAll = 0x3FF;

inline constexpr uint32_t kKeySmoothFactor = 0x03050000;   // reach of a patch in a fitted CLUT
inline constexpr uint32_t kKeyKernelSize = 0x03050100;     // side of the fringe window; odd
inline constexpr uint32_t kKeyMethodType = 0x03050101;     // a FringeMethod
inline constexpr uint32_t kKeyEdgeThreshold = 0x03050102;  // on the Sobel sum of green
inline constexpr uint32_t kKeyCpuMask = 0x03050200;        // recorded, without effect on the pool

enum FringeMethod : int32_t { kChromaDenoise = 1, kDropSaturation = 2 };

enum CcmType : int32_t { kCcmNone = 0, kCcmFloat = 1, kCcmInteger = 2 };

enum GammaType : int32_t {
    kGammaNone = 0,
    kGammaUserValue = 1,  // the power fGammaValue
    kGammaUserCurve = 2,
    kGammaLinearToSrgb = 3,
    kGammaSrgbToLinear = 4,  // the CLUT and six-axis stages take it as none; the rest refuse it
};

// Three planes of 16-bit samples, which only the CCM stage takes.
inline constexpr KRAISP_DATA_TYPE kRgb16Planar{206};
inline constexpr KRAISP_DATA_TYPE kBgr16Planar{216};

inline constexpr int32_t kMaxPatches = 240;  // of a CCM or CLUT calibration
inline constexpr int32_t kMaxPairs = 1000;   // of a six-axis calibration
inline constexpr int32_t kMinGrid = 2;       // CLUT nodes along each axis
inline constexpr int32_t kMaxCalibGrid = 17;
inline constexpr int32_t kMaxStageGrid = 33;

inline constexpr int kByteDepth = 8;

constexpr bool IsStageDepth(int32_t depth) {
    return InRange(depth, kByteDepth, 16) && depth % 2 == 0;
}

// How much of a user curve, and of a CLUT, a call reads. Nothing, when it refuses the argument.
constexpr uint32_t CurveBytes(int32_t depth) {
    return IsStageDepth(depth) ? sizeof(uint16_t) << depth : 0;
}
constexpr uint32_t ClutBytes(int32_t grid) {
    return InRange(grid, kMinGrid, kMaxStageGrid) ? 3 * sizeof(int32_t) * grid * grid * grid : 0;
}

inline constexpr Status kErrRegion{0x10405001};
inline constexpr Status kErrKernelSize{0x10405002};  // even, or larger than the region

// Row-major: a row makes one output channel from the input's red, green and blue.
template <class T>
using Matrix3 = std::array<T, 9>;

struct AxisSetting {
    float Tonal;       // hue shift, -1..1
    float Saturation;  // 0..2; 1 changes nothing
};

// For red, green, blue, cyan, magenta and yellow.
inline constexpr int kAxes = 6;
using SixAxisSettings = std::array<AxisSetting, kAxes>;

}  // namespace pixtune::color

namespace pixtune {

struct ColorContext;

struct KRAISP_COLOR_CREATE_PARAM {
    int32_t nMaxPatchNum;  // 6..kMaxPatches
    int32_t nMaxCLUTSize;  // of a calibration, at most kMaxCalibGrid
    int32_t nWidth;        // at least 8; a limit for purple-fringing correction only
    int32_t nHeight;
    int32_t nModuEnable;
    int32_t nThreadNum;  // 1, or the pool's worker count
    uint8_t reserved[56];
    THREADPOOL_HANDLE* pThreadPool;
};
static_assert(sizeof(KRAISP_COLOR_CREATE_PARAM) == 88);

struct KRAISP_COLOR_CCM {
    color::Matrix3<float> fCCMat;
    color::Matrix3<int32_t> nCCMat;  // times nCCMScale
    int32_t nCCMScale;               // a power of two
    int32_t enCCMType;               // a CcmType
};
static_assert(sizeof(KRAISP_COLOR_CCM) == 80);

struct KRAISP_COLOR_GAMMA {
    const uint16_t* pGammaCurve;  // an output level for each input level of the call's bit depth
    float fGammaValue;
    int32_t enGammaType;     // a GammaType
    int32_t nGammaCurveLen;  // bytes; not read
    int32_t reserved[7];
};
static_assert(sizeof(KRAISP_COLOR_GAMMA) == 48);

// The three stages read dense images: strides are ignored. The destination may be the source.
struct KRAISP_COLOR_CCM_IN {
    KRAISP_IMAGE stImage;
    mutable KRAISP_COLOR_CCM stCCM;  // with kCcmNone, nCCMat receives the identity that is applied
    uint8_t reserved1[128];
    KRAISP_COLOR_GAMMA stGamma;
    int32_t ImageBit;  // 8 for 8-bit data types, else 10, 12, 14 or 16
    uint8_t reserved2[28];
};
static_assert(sizeof(KRAISP_COLOR_CCM_IN) == 384 && offsetof(KRAISP_COLOR_CCM_IN, ImageBit) == 352);

struct KRAISP_COLOR_CLUT_IN {
    KRAISP_IMAGE stImage;
    int32_t ImageBit;
    KRAISP_COLOR_CCM stCCM;  // applied first when it is kCcmInteger
    uint8_t reserved1[132];
    const int32_t* pCLUT;  // planes R, G and B of nCLUTSize^3 nodes, blue running fastest
    int32_t nCLUTScale;    // the node value of full scale, a power of two
    int32_t nCLUTSize;
    int32_t nCLUTLen;  // bytes; not read
    KRAISP_COLOR_GAMMA stGamma;
    uint8_t reserved2[32];
};
static_assert(sizeof(KRAISP_COLOR_CLUT_IN) == 416 && offsetof(KRAISP_COLOR_CLUT_IN, pCLUT) == 312);

struct KRAISP_COLOR_SIXAXIS_IN {
    KRAISP_IMAGE stImage;
    KRAISP_COLOR_CCM stCCM;  // applied first when it is kCcmInteger
    uint8_t reserved[128];
    KRAISP_COLOR_GAMMA stGamma;
    color::SixAxisSettings stAxes;
    int32_t SixAxisEnable;  // anything but 1 leaves only the matrix and the gamma
    int32_t ImageBit;       // 8
};
static_assert(sizeof(KRAISP_COLOR_SIXAXIS_IN) == 408);

struct KRAISP_COLOR_PFC_IN {
    KRAISP_IMAGE stImage;
    KRAISP_ROI_RECT stROI;  // the rest of the image is copied
    uint8_t reserved[32];
};
static_assert(sizeof(KRAISP_COLOR_PFC_IN) == 144);

struct KRAISP_COLOR_PFC_OUT {
    KRAISP_IMAGE stImage;  // give the planes; receives the source's type, size and strides
    uint8_t reserved[32];
};
static_assert(sizeof(KRAISP_COLOR_PFC_OUT) == 128);

// In all calibrations a list of colours holds red, green and blue of one colour after another.
struct KRAISP_COLOR_CCMCALIB_IN {
    KRAISP_COLOR_GAMMA stGamma;  // that the reference colours are encoded with
    const uint8_t* pMeasured;    // linear
    const uint8_t* pReference;
    const float* pWeights;
    int32_t KeepWhiteBalance;  // non-zero: the rows of the matrix sum to 1
    int32_t nPatchNum;         // at least 7
    int32_t nCCMScale;
    uint8_t reserved[44];
};
static_assert(sizeof(KRAISP_COLOR_CCMCALIB_IN) == 128);

struct KRAISP_COLOR_CCMCALIB_OUT {
    KRAISP_COLOR_CCM stCCM;
    uint8_t reserved1[128];
    uint8_t* pPatchColour;  // receives the corrected colours, at the reference's exposure
    float* pPatchDiff;      // receives their CIEDE2000 differences from the reference
    int32_t nPatchNum;
    uint8_t reserved2[36];
};
static_assert(sizeof(KRAISP_COLOR_CCMCALIB_OUT) == 264);

struct KRAISP_COLOR_CLUTCALIB_IN {
    const int32_t* pMeasured;  // linear
    const int32_t* pReference;
    int32_t nPatchNum;
    int32_t nBitDepth;  // 8, 10 or 12
    int32_t nCLUTScale;
    int32_t nCLUTSize;
    KRAISP_COLOR_GAMMA stGamma;  // that the reference colours are encoded with
    uint8_t reserved[32];
};
static_assert(sizeof(KRAISP_COLOR_CLUTCALIB_IN) == 112);

struct KRAISP_COLOR_CLUTCALIB_OUT {
    int32_t* pCLUT;  // receives the table, laid out as the stage reads it
    int32_t nCLUTScale;
    int32_t nCLUTSize;
    uint8_t reserved1[8];
    int32_t* pPatchColour;  // receives the measured colours as the table maps them
    float* pPatchDiff;      // receives their distances from the reference, in the unit cube
    uint8_t reserved2[40];
};
static_assert(sizeof(KRAISP_COLOR_CLUTCALIB_OUT) == 80);

struct KRAISP_COLOR_SIXAXISCALIB_IN {
    const uint8_t* pSource;
    const uint8_t* pTarget;
    int32_t nPairNum;
};
static_assert(sizeof(KRAISP_COLOR_SIXAXISCALIB_IN) == 24);

struct KRAISP_COLOR_SIXAXISCALIB_OUT {
    color::SixAxisSettings stAxes;
    int32_t reserved;
    int32_t nCalibStatus;  // 0, or -1 when a fitted value lies outside its range
};
static_assert(sizeof(KRAISP_COLOR_SIXAXISCALIB_OUT) == 56);

struct KRAISP_COLOR_SATURATION_IN {
    KRAISP_COLOR_CCM stCCM;
    uint8_t reserved[128];
    float ColorSaturation;  // 0..2; 1 changes nothing
};
static_assert(sizeof(KRAISP_COLOR_SATURATION_IN) == 212);

struct KRAISP_COLOR_SATURATION_OUT {
    KRAISP_COLOR_CCM stCCM;  // only the matrix of the given type is written
    uint8_t reserved[128];
};
static_assert(sizeof(KRAISP_COLOR_SATURATION_OUT) == 208);

Status KRAISP_COLOR_GetMemSize(const KRAISP_COLOR_CREATE_PARAM* param, MemTab* table);
Status KRAISP_COLOR_Create(const KRAISP_COLOR_CREATE_PARAM* param, MemTab* table,
                           ColorContext** handle);
Status KRAISP_COLOR_SetConfig(ColorContext* handle, uint32_t type, const void* record,
                              uint64_t size);
Status KRAISP_COLOR_Process(ColorContext* handle, uint32_t type, const void* in, uint64_t inSize,
                            void* out, uint64_t outSize);

}  // namespace pixtune
