// The demosaic library: Bayer mosaics of 8 to 16 bits to RGB or RGBA, and a few related operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/config.h"
#include "runtime/image.h"
#include "runtime/memory_table.h"
#include "runtime/status.h"
#include "runtime/thread_pool.h"

namespace pixtune {
namespace cfa {

// Bits of KRACFA_CREATE_PARAM::nModuEnable.
inline constexpr uint32_t kEnableDemosaic = 1;  // also with the colour stage, and at half size
inline constexpr uint32_t kEnableDds = 2;
inline constexpr uint32_t kEnableConvert = 4;

// Every process type has a KRACFA_IMAGE_PARAM as its out record, and as its in record unless
// another is named. Mosaics, and the full-size images made from them, have no gaps between rows,
// whatever their strides say; kKeyAlgrDataType gives their sample types.
enum ProcessType : uint32_t {
    kProcessDemosaic = 1,
    kProcessDemosaicColor = 2,  // KRACFA_COLOR_STAGE_PARAM
    kProcessDds = 3,            // KRACFA_DDS_PARAM: demosaic and denoise in one
    kProcessRgbToMono = 4,
    kProcessPackedToPlanar = 5,
    kProcessHalfSize = 6,  // a kPhaseRbgg mosaic to RGB8, one pixel for each cell
};

inline constexpr uint32_t kKeyMethod = 0x03010001;           // DemosaicMethod
inline constexpr uint32_t kKeyBayerPhase = 0x03010002;       // Phase
inline constexpr uint32_t kKeyAlgrDataType = 0x03010003;     // see EncodeAlgrDataType
inline constexpr uint32_t kKeyFilterType = 0x03010004;       // Filter
inline constexpr uint32_t kKeyNoiseCorrect = 0x03010101;     // scales the noise curve, in 128ths
inline constexpr uint32_t kKeyDenoiseStrength = 0x03010102;  // the denoised share, in 128ths

enum DemosaicMethod : int32_t {
    kMethodNearest = 0,
    kMethodBilinear = 1,
    kMethodH = 2,     // edge-directed
    kMethodNH = 3,    // gradient-weighted
    kLastMethod = 5,  // the values after kMethodNH run as it does
};

// The colours of a 2 x 2 cell of the mosaic, top row first.
enum Phase : int32_t { kPhaseGrbg, kPhaseGbrg, kPhaseRggb, kPhaseBggr, kPhaseRbgg };

constexpr Phase PhaseOf(KRAISP_DATA_TYPE bayerType) {
    constexpr Phase kPhasesOfADepth[] = {kPhaseGrbg, kPhaseRggb, kPhaseBggr, kPhaseGbrg};
    return kPhasesOfADepth[(bayerType - kBayerGr10) % 4];
}

// The phase that calls the red sites blue and the blue sites red. The cell R B / G G has none.
constexpr Phase ExchangeRedAndBlue(Phase phase) {
    constexpr Phase kExchanged[] = {kPhaseGbrg, kPhaseGrbg, kPhaseBggr, kPhaseRggb, kPhaseRbgg};
    return kExchanged[phase];
}

enum Filter : int32_t { kFilterNone, kFilterSmoothGreen };

// The value of kKeyAlgrDataType that turns mosaics of `depth` bits into the packed type `output`,
// if there is one. 8-bit outputs take the top 8 bits of the depth, 16-bit outputs keep the
// mosaic's range, and a fourth channel is 0.
std::optional<int32_t> EncodeAlgrDataType(int depth, KRAISP_DATA_TYPE output);
inline constexpr int32_t kAlgrDataTypes = 36;

inline constexpr int32_t kNoiseCurvePoints = 256;

enum MatrixType : int32_t { kMatrixNone, kMatrixFloat, kMatrixFixed };
enum GammaType : int32_t {
    kGammaNone,
    kGammaPower,
    kGammaUser,
    kGammaSrgbEncode,
    kGammaSrgbDecode
};

inline constexpr Status kErrPointNum{0x10401001};

}  // namespace cfa

struct KRACFA_HANDLE;

struct KRACFA_CREATE_PARAM {
    int32_t nWidth;  // of the largest image
    int32_t nHeight;
    int32_t nModuEnable;
    int32_t nThreadNum;  // 1, or the number of workers of pThreadPool
    THREADPOOL_HANDLE* pThreadPool;
};
static_assert(sizeof(KRACFA_CREATE_PARAM) == 24);

struct KRACFA_IMAGE_PARAM {
    KRAISP_IMAGE* pImage;
};
static_assert(sizeof(KRACFA_IMAGE_PARAM) == 8);

struct KRACFA_DDS_PARAM {
    KRAISP_IMAGE* pImage;
    const uint32_t* pNoiseCurve;  // 16 times the noise's deviation at each of the 256 8-bit levels
    int32_t PointNum;             // 1 to 256; the whole curve is read whatever it says
    uint8_t reserved[84];
};
static_assert(sizeof(KRACFA_DDS_PARAM) == 104);

// What follows the demosaic, in this order: matrix, 3-D lookup table, gamma.
struct KRACFA_COLOR_STAGE_PARAM {
    KRAISP_IMAGE* pImage;

    float fCCMat[9];  // row by row, in R, G, B order for every output
    int32_t nCCMat[9];
    int32_t nCCMScale;  // the divisor of nCCMat: a power of two
    cfa::MatrixType enCCMType;
    uint8_t reserved1[128];

    const void* pGammaCurve;  // kGammaUser: an output sample for each output value
    int32_t nGammaCurveLen;   // bytes
    float fGammaValue;        // kGammaPower
    cfa::GammaType enGammaType;
    uint8_t reserved2[28];

    const int32_t* pCLUT;  // a cube of nCLUTSize points a side for each channel, in stored order
    int32_t nCLUTScale;    // the entry that stands for full scale: a power of two
    int32_t nCLUTSize;
    int32_t nCLUTEnable;
    uint8_t reserved3[132];

    struct SixAxis {
        float fTonal;       // -1 to 1
        float fSaturation;  // 0 to 2
    } stSixAxis[6];         // checked when enabled, but never applied
    int32_t nSixAxisEnable;
    uint8_t reserved4[12];
};
static_assert(sizeof(KRACFA_COLOR_STAGE_PARAM) == 480);
static_assert(offsetof(KRACFA_COLOR_STAGE_PARAM, pGammaCurve) == 216);
static_assert(offsetof(KRACFA_COLOR_STAGE_PARAM, pCLUT) == 264);
static_assert(offsetof(KRACFA_COLOR_STAGE_PARAM, stSixAxis) == 416);

Status KRACFA_GetMemSize(const KRACFA_CREATE_PARAM* param, MemTab* table);

// A new instance turns 8-bit GRBG into RGB8 with the bilinear method. ALG_Destroy ends it.
Status KRACFA_Create(const KRACFA_CREATE_PARAM* param, MemTab* table, KRACFA_HANDLE** handle);

Status KRACFA_SetConfig(KRACFA_HANDLE* handle, uint32_t type, const void* record, uint64_t size);

// One call at a time on each instance.
Status KRACFA_Process(KRACFA_HANDLE* handle, uint32_t type, const void* in, uint64_t inSize,
                      void* out, uint64_t outSize);

}  // namespace pixtune
