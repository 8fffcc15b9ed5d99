// The denoise library: it estimates a camera's noise profile, and removes noise as the profile
// directs. An instance lives in the caller's memory, and calls on it must not overlap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/config.h"
#include "runtime/image.h"
#include "runtime/instance.h"
#include "runtime/memory_table.h"

namespace pixtune {

namespace denoise {

inline constexpr int32_t kLibraryVersion = 0x04222B0A;
inline constexpr int kMinSide = 8;  // of images and of estimation regions

// Bits of nModuEnable. Each opens its process types and keys, and adds its need of memory.
enum EnableBit : uint32_t {
    kEnableBayerEstimation = 0x01,
    kEnableBayerDenoise = 0x02,
    kEnableMonoRgbEstimation = 0x04,
    kEnableMonoRgbDenoise = 0x08,
    kEnableStoreParams = 0x10,
    kEnableCurveRead = 0x20,
    kEnableAll = 0x3F,
};

// Each with its in and out record, less the prefix KRAISP_DENOISE_.
enum ProcessType : uint32_t {
    kProcessBayerEstInit = 1,      // EST_INIT_PARAM, none
    kProcessBayerEst = 2,          // EST_IN, EST_OUT
    kProcessBayerDenoise = 3,      // SPATIAL_IN, SPATIAL_OUT
    kProcessMonoRgbEstInit = 4,    // EST_INIT_PARAM, none
    kProcessMonoRgbEst = 5,        // EST_IN, EST_OUT
    kProcessMonoRgbDenoise = 6,    // SPATIAL_IN, SPATIAL_OUT
    kProcessStoreParams = 7,       // PROFILE_PARAM_IN, PROFILE_PARAM_OUT
    kProcessParseProfile = 8,      // PROFILE_BUF, PROFILE_HEADER
    kProcessCurveRead = 9,         // CURVE_READ_IN, CURVE_READ_OUT
    kProcessParseUsbProfile = 10,  // PROFILE_BUF, USB_PROFILE_HEADER
};

enum QueryType : int32_t {
    kQueryKey = 1,                      // KRAISP_CONFIG_PARAM
    kQueryKeyList = 2,                  // KRAISP_CONFIG_PARAM_LIST
    kQueryVersion = 3,                  // VersionParam; needs no instance
    kQueryCreateParam = 4,              // KRAISP_DENOISE_CREATE_PARAM
    kQueryCpuMask = 5,                  // KRAISP_CPU_MASK_PARAM
    kQueryProfileSize = 0x03026001,     // KRAISP_DENOISE_PROFILE_SIZE
    kQueryUsbProfileSize = 0x03026002,  // KRAISP_DENOISE_USB_PROFILE_SIZE
};

enum KeyIndex : uint32_t {
    kKeyBayerNoiseThreshold = 0x03020001,  // estimation ignores responses from here up

    kKeyBayerDenoiseStrength = 0x03020101,  // in 128ths
    kKeyBayerSharpenStrength = 0x03020102,  // gain on detail above 1, in 16ths; SWWALSH only
    kKeyBayerNoiseCorrect = 0x03020103,     // factor on the profile's noise, in 128ths

    // SWDCT, in percent.
    kKeyRGBNoiseCorrectLumSD = 0x03020201,
    kKeyRGBNoiseCorrectChromSD = 0x03020202,
    kKeyRGBStrengthLumSD = 0x03020203,
    kKeyRGBStrengthChromSD = 0x03020204,
    kKeyRGBStrengthSharpenSD = 0x03020205,
    kKeyRGBTwoStageSD = 0x03020206,  // 1 adds the Wiener stage

    // Mono and RGB BF, in 128ths.
    kKeyRGBNoiseCorrectLumBF = 0x03020301,
    kKeyRGBNoiseCorrectChromBF = 0x03020302,
    kKeyRGBStrengthLumBF = 0x03020303,
    kKeyRGBStrengthChromBF = 0x03020304,

    kKeyRGBColorSpace = 0x03020401,  // a ColorSpace
    kKeyDenoiseMethod = 0x03020501,  // a Method
};

enum ColorSpace : int32_t { kColorSpaceYcbcr = 1, kColorSpaceOpponent = 2 };

enum Method : int32_t {
    kMethodSwdct = 1,    // sliding-window DCT, for Mono and RGB
    kMethodSwwalsh = 2,  // sliding-window Walsh-Hadamard, for Bayer
    kMethodBf = 3,       // the directional filter, for all formats
};

enum ProfileKind : int32_t {
    kKindCurves = 1,    // what estimation writes
    kKindLevels = 2,    // SWWALSH takes each gain's overall level in place of its curve
    kKindReserved = 3,  // read as kKindCurves
};

inline constexpr Status kErrProfileDataType{0x10402001};  // not that of the image
inline constexpr Status kErrProfileKind{0x10402002};
inline constexpr Status kErrCurveSetCount{0x10402003};
inline constexpr Status kErrGainCount{0x10402004};
inline constexpr Status kErrGain{0x10402005};  // negative, NaN, or not a one-gain profile's own
inline constexpr Status kErrCurveLength{0x10402006};
inline constexpr Status kErrGainRange{0x10402007};
inline constexpr Status kErrEstimationNotStarted{0x10402008};
inline constexpr Status kErrRoiCount{0x1040200a};
inline constexpr Status kErrRoiOrigin{0x1040200b};
inline constexpr Status kErrRoiSize{0x1040200c};
inline constexpr Status kErrProfileFull{0x1040200d};  // and the gain is not among its entries
inline constexpr Status kErrProfileTooShort{0x1040200f};
inline constexpr Status kErrProfileRead{0x10402011};  // the callback delivered another byte count
inline constexpr Status kErrMethod{0x10402014};       // not a method for this kind of image

struct VersionParam {
    int32_t nVersion;
    uint8_t reserved[4];
};

// How a stored noise profile begins. The addresses are those of its last writer, and mean nothing
// once the profile has moved: parsing it gives the present ones.
struct ProfileHeader {
    int32_t nVersion;
    int32_t nReserved;
    KRAISP_DATA_TYPE enDataType;  // of the images that it was estimated from, as is the size
    int32_t nKind;                // a ProfileKind
    int32_t nCurveSetNum;         // a set for each channel
    int32_t nGainCount;           // entries, in ascending order of gain
    void* pGainTable;             // float [entry]
    void* pNoiseLevelTable;       // int32_t [set][entry]: standard deviation in 16ths
    void* pParamSetTable;         // int32_t [entry][8]: the keys 0x03020101 to 0x03020205
    void* pCurveLenTable;         // int32_t [set][entry]
    void* pCurveBlockA;           // int32_t [set][entry][256]: each filled bin's own number
    void* pCurveBlockB;           // int32_t [set][entry][256]: standard deviation in 16ths
    int32_t nWidth;
    int32_t nHeight;
    uint8_t reserved[72];
};
static_assert(sizeof(ProfileHeader) == 152 && offsetof(ProfileHeader, nWidth) == 72);

// How the compact profile begins, which has only the curves of the lowest and the highest gain.
struct UsbProfileHeader {
    int32_t nVersion;
    int32_t nReserved;
    KRAISP_DATA_TYPE enDataType;
    int32_t nKind;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nEntryCount;
    int32_t nReserved2;
    void* pGainPair;
    void* pFirstCurve;
    void* pSecondCurve;
    uint8_t reserved[64];
};
static_assert(sizeof(UsbProfileHeader) == 120 && offsetof(UsbProfileHeader, pGainPair) == 32);

}  // namespace denoise

struct DenoiseContext;

struct KRAISP_DENOISE_CREATE_PARAM {
    int32_t nWidth;  // of the largest image
    int32_t nHeight;
    int32_t nModuEnable;
    int32_t nThreadNum;  // 1, or the worker count of the pool
    THREADPOOL_HANDLE* pThreadPool;
};

// Says only how many gains a profile will have: one when the step is 0, and never more than 20.
struct KRAISP_DENOISE_EST_INIT_PARAM {
    float fGainMin;
    float fGainMax;
    float fGainStep;
    uint8_t reserved[20];
};
static_assert(sizeof(KRAISP_DENOISE_EST_INIT_PARAM) == 32);

struct KRAISP_DENOISE_EST_IN {
    const KRAISP_IMAGE* pImage;
    const KRAISP_ROI_RECT* pROI;
    int32_t nROINum;  // 0 measures the whole image
    float fGain;
    uint8_t reserved[16];
};
static_assert(sizeof(KRAISP_DENOISE_EST_IN) == 40);

// The profile grows in the caller's buffer, so every step of an estimation takes the same one.
struct KRAISP_DENOISE_EST_OUT {
    void* pNoiseProfile;
    uint64_t nNoiseProfileSize;  // in: the buffer's; out: the profile's
    int32_t out_flag;            // 1 when this step has completed the profile
    void* pUSBNoiseProfile;      // gets no curves from RGB images
    uint64_t nUSBNoiseProfileSize;
    uint8_t reserved[16];
};
static_assert(sizeof(KRAISP_DENOISE_EST_OUT) == 56);

// The profile is written to: a gain between two of its entries becomes a new entry.
struct KRAISP_DENOISE_SPATIAL_IN {
    const KRAISP_IMAGE* pSrcImage;
    void* pNoiseProfile;
    uint64_t nProfileLen;
    float fGain;
    uint8_t reserved[20];
};
static_assert(sizeof(KRAISP_DENOISE_SPATIAL_IN) == 48);

// The destination, which may be the source, is written at the source's stride, and its descriptor
// takes the source's data type, size and stride. It must come with at least that stride.
struct KRAISP_DENOISE_SPATIAL_OUT {
    KRAISP_IMAGE* pDstImage;
    uint8_t reserved[32];
};
static_assert(sizeof(KRAISP_DENOISE_SPATIAL_OUT) == 40);

struct KRAISP_DENOISE_PROFILE_PARAM_IN {
    void* pNoiseProfile;
    uint64_t nProfileLen;
    float fGain;
    uint8_t reserved[20];
};
static_assert(sizeof(KRAISP_DENOISE_PROFILE_PARAM_IN) == 40);

struct KRAISP_DENOISE_PROFILE_PARAM_OUT {
    void* pNoiseProfile;
    uint64_t nProfileLen;
    int32_t nIndex;  // of the entry that serves the gain
    uint8_t reserved[20];
};
static_assert(sizeof(KRAISP_DENOISE_PROFILE_PARAM_OUT) == 40);

struct KRAISP_DENOISE_PROFILE_BUF {
    void* pNoiseProfile;
    uint64_t nProfileLen;
    uint8_t reserved[24];
};
static_assert(sizeof(KRAISP_DENOISE_PROFILE_BUF) == 40);

struct KRAISP_DENOISE_PROFILE_HEADER {
    denoise::ProfileHeader stHeader;
    uint8_t reserved[16];
};
static_assert(sizeof(KRAISP_DENOISE_PROFILE_HEADER) == 168);

struct KRAISP_DENOISE_USB_PROFILE_HEADER {
    denoise::UsbProfileHeader stHeader;
    uint8_t reserved[16];
};
static_assert(sizeof(KRAISP_DENOISE_USB_PROFILE_HEADER) == 136);

// Reads from a stored Mono or Bayer profile, and returns the number of bytes delivered.
using DENOISE_PROFILE_READ_FN = int32_t (*)(void* pUser, uint64_t nOffset, void* pDst,
                                            uint64_t nBytes);

struct KRAISP_DENOISE_CURVE_READ_IN {
    DENOISE_PROFILE_READ_FN pfnRead;
    void* pUser;
    float fGain;
    uint8_t reserved[28];
};
static_assert(sizeof(KRAISP_DENOISE_CURVE_READ_IN) == 48);

struct KRAISP_DENOISE_CURVE_READ_OUT {
    int32_t* pCurve;  // room for 256 points
    int32_t nCurveLen;
    uint8_t reserved[28];
};
static_assert(sizeof(KRAISP_DENOISE_CURVE_READ_OUT) == 40);

// In bytes, for a profile of the given data type.
struct KRAISP_DENOISE_PROFILE_SIZE {
    KRAISP_DATA_TYPE enDataType;
    uint64_t nCurveBlockASize;
    uint64_t nCurveBlockBSize;
    uint64_t nNoiseLevelTableSize;
    uint64_t nCurveLenTableSize;
    uint64_t nGainTableSize;
    uint64_t nParamSetTableSize;
    uint64_t nTotalSize;
    uint8_t reserved[32];
};
static_assert(sizeof(KRAISP_DENOISE_PROFILE_SIZE) == 96);

struct KRAISP_DENOISE_USB_PROFILE_SIZE {
    uint64_t nGainPairSize;
    uint64_t nFirstCurveSize;
    uint64_t nSecondCurveSize;
    uint64_t nTotalSize;
    uint8_t reserved[32];
};
static_assert(sizeof(KRAISP_DENOISE_USB_PROFILE_SIZE) == 64);

Status KRAISP_DENOISE_GetMemSize(const KRAISP_DENOISE_CREATE_PARAM* param, MemTab* table);
Status KRAISP_DENOISE_Create(const KRAISP_DENOISE_CREATE_PARAM* param, MemTab* table,
                             DenoiseContext** handle);
Status KRAISP_DENOISE_SetConfig(DenoiseContext* handle, uint32_t type, const void* record,
                                uint64_t size);
Status KRAISP_DENOISE_GetConfig(const DenoiseContext* handle, int32_t type, void* record,
                                uint64_t size);
Status KRAISP_DENOISE_Process(DenoiseContext* handle, uint32_t type, const void* in,
                              uint64_t inSize, void* out, uint64_t outSize);

}  // namespace pixtune
