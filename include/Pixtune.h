/* Pixtune: image signal processing for machine-vision cameras.
 *
 * A host creates a handle for one operation, or for a camera's whole pipeline, sets its parameters
 * by name and calls ZT_ISP_Process with a record that points at the host's own buffers.
 *
 * Any thread may call any function. Calls on one handle run one after another; calls on different
 * handles run side by side. Zero a record before filling it. The layouts are fixed, for 64-bit
 * little-endian hosts.
 */
#ifndef PIXTUNE_H
#define PIXTUNE_H

#include <stdint.h>

#if defined(__GNUC__) && !defined(_WIN32)
#define ZT_ISP_API __attribute__((visibility("default")))
#else
#define ZT_ISP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What ZT_ISP_GetVersion returns: one byte each for 1.1.0.3. */
#define ZT_ISP_VERSION 0x01010003U

/* clang-format off */

/* ---- Statuses ------------------------------------------------------------------------------- */

#define ZT_ISP_OK                    0x00000000U

#define ZT_ISP_E_HANDLE              0x80000000U /* not a live handle */
#define ZT_ISP_E_UNSUPPORTED         0x80000001U /* ISP type, stage, process type or pixel type */
#define ZT_ISP_E_BUFFER_SIZE         0x80000002U /* too small; most records report the need */
#define ZT_ISP_E_NOT_READY           0x80000003U /* a pipeline's parameters; failed "ThreadNum" */
#define ZT_ISP_E_ARGUMENT            0x80000004U /* null pointer, malformed text, unknown key */
#define ZT_ISP_E_RESOURCE            0x80000006U /* no memory, or an incomplete XML entry */
#define ZT_ISP_E_EMPTY_PIPELINE      0x80000008U /* the camera's file lists no stage */
#define ZT_ISP_E_FILE                0x8000000FU /* missing, not writable, or too short */

/* The algorithms' statuses reach the host unchanged. These are the ones a host can cause. */
#define ZT_ISP_E_ALG_CREATE          0x10000001U /* the handle's image size is too small */
#define ZT_ISP_E_ALG_PIXEL_TYPE      0x10000007U /* not a format of this operation */
#define ZT_ISP_E_ALG_IMAGE_SIZE      0x10000008U /* too small, or larger than the handle's */
#define ZT_ISP_E_ALG_KEY             0x10000011U /* an AlgorithmIndex foreign to the stage */
#define ZT_ISP_E_ALG_RANGE           0x10000012U /* a parameter or field out of range */
#define ZT_ISP_E_ALG_NULL            0x10000014U /* null pointer; tone table of the wrong length */
#define ZT_ISP_E_ALG_OVERFLOW        0x10000015U /* the handle's image size is too large */
#define ZT_ISP_E_ALG_ARGUMENT        0x10000019U /* thread count, region or curve value */

#define ZT_ISP_E_DDS_POINT_NUM       0x10401001U /* "PointNum" outside 1 to 256 */
#define ZT_ISP_E_PROFILE_PIXEL_TYPE  0x10402001U /* noise profile made for another pixel type */
#define ZT_ISP_E_PROFILE_KIND        0x10402002U /* damaged noise profile */
#define ZT_ISP_E_PROFILE_CURVE_SETS  0x10402003U /* damaged noise profile */
#define ZT_ISP_E_GAIN_COUNT          0x10402004U /* a profile holds 1 to 20 gains */
#define ZT_ISP_E_GAIN                0x10402005U /* negative, NaN, or not a profile's only one */
#define ZT_ISP_E_PROFILE_CURVE_LEN   0x10402006U /* damaged noise profile */
#define ZT_ISP_E_GAIN_RANGE          0x10402007U /* first gain, last gain or step */
#define ZT_ISP_E_ESTIMATION_ORDER    0x10402008U /* estimation before its initialisation */
#define ZT_ISP_E_ROI_COUNT           0x1040200AU /* negative */
#define ZT_ISP_E_ROI_ORIGIN          0x1040200BU /* outside the image */
#define ZT_ISP_E_ROI_SIZE            0x1040200CU /* below 8 x 8, past the edge, much overlap */
#define ZT_ISP_E_PROFILE_FULL        0x1040200DU /* a new gain for a profile that holds 20 */
#define ZT_ISP_E_PROFILE_LENGTH      0x1040200FU /* cut noise profile */
#define ZT_ISP_E_DENOISE_METHOD      0x10402014U /* "DenoiseMethod" does not suit the image */
#define ZT_ISP_E_FRINGE_ROI          0x10405001U /* "ROIRect" of purple-fringing correction */
#define ZT_ISP_E_FRINGE_KERNEL       0x10405002U /* "KernelSize" even, or beyond the region */
#define ZT_ISP_E_BINNING_ROI         0x10406000U /* "ROIRect" of rescaling */

/* ---- ISP types: what a handle is for -------------------------------------------------------- */

#define ZT_ISP_TYPE_PIPELINE            0x00000U /* the stages listed in a camera's file */

/* Calibrations and tools. Each has a process type and a record of its own. */
#define ZT_ISP_TYPE_NOISE_ESTIMATE      0x10001U
#define ZT_ISP_TYPE_NOISE_PROFILE_PARSE 0x10002U
#define ZT_ISP_TYPE_CCM_CALIB           0x10003U
#define ZT_ISP_TYPE_CLUT_CALIB          0x10004U
#define ZT_ISP_TYPE_SATURATION          0x10005U
#define ZT_ISP_TYPE_SIXAXIS_CALIB       0x10006U
#define ZT_ISP_TYPE_LSC_CALIB           0x10007U
#define ZT_ISP_TYPE_LUT_GEN             0x10008U

/* Image operations, all run by ZT_ISP_PRC_IMAGE, with their names as pipeline stages. */
#define ZT_ISP_TYPE_SPATIAL_DENOISE     0x20001U /* "SpatialDenoise": by a noise profile */
#define ZT_ISP_TYPE_CCM                 0x20002U /* "CCM": colour matrix and gamma */
#define ZT_ISP_TYPE_CLUT                0x20003U /* "CLUT": 3-D colour lookup table */
#define ZT_ISP_TYPE_SIXAXIS             0x20004U /* "SixAxis": hue and saturation of six colours */
#define ZT_ISP_TYPE_CFA                 0x20005U /* "CFA": demosaic */
#define ZT_ISP_TYPE_SHARPEN             0x20006U /* "Sharpen": unsharp mask */
#define ZT_ISP_TYPE_CONTRAST            0x20007U /* "Contrast": stretch about the mean */
#define ZT_ISP_TYPE_LUT                 0x20008U /* "LUT": tone table */
#define ZT_ISP_TYPE_DDS                 0x20009U /* "DDS": demosaic with denoise */
#define ZT_ISP_TYPE_PURPLE_FRINGING     0x2000AU /* "PurpleFringing" */
#define ZT_ISP_TYPE_SUPER_BINNING       0x2000BU /* "SuperBinning": shrink by 1 to 2.8 */
#define ZT_ISP_TYPE_LSC                 0x2000CU /* "LSC": lens-shading correction */

/* ---- Process types, each with the record it takes ------------------------------------------- */

#define ZT_ISP_PRC_IMAGE               1U  /* ZT_ISP_IMAGE_PARAM */
#define ZT_ISP_PRC_NOISE_EST_INIT      2U  /* ZT_ISP_NOISE_EST_INIT_PARAM */
#define ZT_ISP_PRC_NOISE_EST           3U  /* ZT_ISP_NOISE_EST_PARAM */
#define ZT_ISP_PRC_NOISE_PROFILE_PARSE 4U  /* ZT_ISP_NOISE_PROFILE_PARSE_PARAM */
#define ZT_ISP_PRC_CCM_CALIB           5U  /* ZT_ISP_CCM_CALIB_PARAM */
#define ZT_ISP_PRC_CLUT_CALIB          6U  /* ZT_ISP_CLUT_CALIB_PARAM */
#define ZT_ISP_PRC_LUT_GEN             7U  /* ZT_ISP_LUT_GEN_PARAM */
#define ZT_ISP_PRC_SATURATION          8U  /* ZT_ISP_SATURATION_PARAM */
#define ZT_ISP_PRC_SIXAXIS_CALIB       9U  /* ZT_ISP_SIXAXIS_CALIB_PARAM */
#define ZT_ISP_PRC_LSC_CALIB           10U /* ZT_ISP_LSC_CALIB_PARAM */

/* ---- Pixel types: codes of the GenICam Pixel Format Naming Convention ------------------------ */

/* A sample of more than 8 bits takes the low bits of a 16-bit word. */
#define ZT_ISP_PIXEL_MONO8      0x01080001U
#define ZT_ISP_PIXEL_MONO10     0x01100003U
#define ZT_ISP_PIXEL_MONO12     0x01100005U
#define ZT_ISP_PIXEL_MONO16     0x01100007U
#define ZT_ISP_PIXEL_BAYER_GR8  0x01080008U
#define ZT_ISP_PIXEL_BAYER_RG8  0x01080009U
#define ZT_ISP_PIXEL_BAYER_GB8  0x0108000AU
#define ZT_ISP_PIXEL_BAYER_BG8  0x0108000BU
#define ZT_ISP_PIXEL_BAYER_GR10 0x0110000CU
#define ZT_ISP_PIXEL_BAYER_RG10 0x0110000DU
#define ZT_ISP_PIXEL_BAYER_GB10 0x0110000EU
#define ZT_ISP_PIXEL_BAYER_BG10 0x0110000FU
#define ZT_ISP_PIXEL_BAYER_GR12 0x01100010U
#define ZT_ISP_PIXEL_BAYER_RG12 0x01100011U
#define ZT_ISP_PIXEL_BAYER_GB12 0x01100012U
#define ZT_ISP_PIXEL_BAYER_BG12 0x01100013U
#define ZT_ISP_PIXEL_BAYER_GR16 0x0110002EU
#define ZT_ISP_PIXEL_BAYER_RG16 0x0110002FU
#define ZT_ISP_PIXEL_BAYER_GB16 0x01100030U
#define ZT_ISP_PIXEL_BAYER_BG16 0x01100031U
#define ZT_ISP_PIXEL_RGB8       0x02180014U
#define ZT_ISP_PIXEL_BGR8       0x02180015U
#define ZT_ISP_PIXEL_RGBA8      0x02200016U
#define ZT_ISP_PIXEL_BGRA8      0x02200017U
#define ZT_ISP_PIXEL_RGB16      0x02300033U
#define ZT_ISP_PIXEL_BGR16      0x0230004BU
#define ZT_ISP_PIXEL_RGBA16     0x02400064U
#define ZT_ISP_PIXEL_BGRA16     0x02400051U

/* clang-format on */

/* ---- Values of the enumerated parameters ---------------------------------------------------- */

/* "Method" of CFA, from the fastest to the finest. They need images of at least 4, 6, 8 and 12
 * pixels a side; DDS needs 12. BILINEAR fills the outer 4 pixels as NEAREST does. So does CFA_H on
 * a processor with SSE4.2, for an 8-bit output at least 20 wide from a mosaic of up to 12 bits. */
enum { ZT_ISP_CFA_NEAREST, ZT_ISP_CFA_BILINEAR, ZT_ISP_CFA_H, ZT_ISP_CFA_NH };

/* "DstPixelType" of CFA and DDS. The fourth channel is written as 0. A 16-bit output needs a mosaic
 * of more than 8 bits and keeps its range: 12-bit input gives 0 to 4095. */
enum {
    ZT_ISP_DST_RGB8,
    ZT_ISP_DST_RGBA8,
    ZT_ISP_DST_RGB16,
    ZT_ISP_DST_RGBA16,
    ZT_ISP_DST_BGR8,
    ZT_ISP_DST_BGRA8,
    ZT_ISP_DST_BGR16,
    ZT_ISP_DST_BGRA16
};

/* "DenoiseMethod". */
enum {
    ZT_ISP_DENOISE_SWDCT = 1,   /* Mono and RGB */
    ZT_ISP_DENOISE_SWWALSH = 2, /* Bayer */
    ZT_ISP_DENOISE_BF = 3       /* all three */
};

/* "GammaType" and enGammaType. */
enum {
    ZT_ISP_GAMMA_NONE,
    ZT_ISP_GAMMA_USER_VALUE, /* a power: "GammaValue" */
    ZT_ISP_GAMMA_USER_CURVE, /* a table: "GammaCurve" */
    ZT_ISP_GAMMA_LRGB2SRGB,
    ZT_ISP_GAMMA_SRGB2LRGB
};

/* "CCMType" and enCCMType. */
enum { ZT_ISP_CCM_NONE = 0, ZT_ISP_CCM_INTEGER = 2 };

/* "Method" of CLUT and SixAxis. Lookup builds a 48 MB table once and is faster from then on. */
enum { ZT_ISP_COLOR_CALCULATE, ZT_ISP_COLOR_LOOKUP };

/* "MethodType" of PurpleFringing. */
enum { ZT_ISP_FRINGE_CHROMA_DENOISE = 1, ZT_ISP_FRINGE_DROP_SATURATION = 2 };

/* "InterMethod" of SuperBinning. */
enum { ZT_ISP_INTER_BICUBIC = 1, ZT_ISP_INTER_LANCZOS = 2 };

/* "Method" of the lens-shading calibration: the level that the whole field is brought to. */
enum { ZT_ISP_LSC_CENTRE, ZT_ISP_LSC_BRIGHTEST_AREA, ZT_ISP_LSC_TARGET_GRAY };

/* ---- Parameter values ----------------------------------------------------------------------- */

#define ZT_ISP_MAX_TEXT 1024 /* bytes of a text, with its NUL */
#define ZT_ISP_MAX_ELEMENTS 64

typedef struct ZT_ISP_INTEGER_VALUE {
    int32_t nCurValue;
    int32_t nDefaultValue;
    int32_t nMinValue;
    int32_t nMaxValue;
    uint8_t reserved[16];
} ZT_ISP_INTEGER_VALUE;

typedef struct ZT_ISP_BOOLEAN_VALUE {
    int32_t bCurValue;
    int32_t bDefaultValue;
    uint8_t reserved[16];
} ZT_ISP_BOOLEAN_VALUE;

typedef struct ZT_ISP_FLOAT_VALUE {
    float fCurValue;
    uint8_t reserved0[4];
    float fMinValue;
    float fMaxValue;
    uint8_t reserved1[20];
} ZT_ISP_FLOAT_VALUE;

typedef struct ZT_ISP_STRING_VALUE {
    char szCurValue[ZT_ISP_MAX_TEXT];
    uint8_t reserved[1040];
} ZT_ISP_STRING_VALUE;

typedef struct ZT_ISP_ENUM_VALUE {
    int32_t nCurValue;
    int32_t nDefaultValue;
    uint32_t nEntryNum;
    int32_t nEntryValue[ZT_ISP_MAX_ELEMENTS];
    uint8_t reserved[16];
} ZT_ISP_ENUM_VALUE;

typedef struct ZT_ISP_INTEGER_ARRAY_VALUE {
    uint32_t nLength;
    int32_t nValue[ZT_ISP_MAX_ELEMENTS];
    int32_t nMinValue;
    int32_t nMaxValue;
    uint8_t reserved[16];
} ZT_ISP_INTEGER_ARRAY_VALUE;

typedef struct ZT_ISP_FLOAT_ARRAY_VALUE {
    uint32_t nLength;
    float fValue[ZT_ISP_MAX_ELEMENTS];
    float fMinValue;
    float fMaxValue;
    uint8_t reserved[16];
} ZT_ISP_FLOAT_ARRAY_VALUE;

/* Large enough for ZT_ISP_GetValue of any parameter. */
typedef union ZT_ISP_PARAM_VALUE {
    uint8_t reserved[2080];
    ZT_ISP_INTEGER_VALUE stInteger;
    ZT_ISP_BOOLEAN_VALUE stBoolean;
    ZT_ISP_FLOAT_VALUE stFloat;
    ZT_ISP_STRING_VALUE stString;
    ZT_ISP_ENUM_VALUE stEnum;
    ZT_ISP_INTEGER_ARRAY_VALUE stIntegerArray;
    ZT_ISP_FLOAT_ARRAY_VALUE stFloatArray;
} ZT_ISP_PARAM_VALUE;

/* ---- Records. Fields are the host's to fill unless marked "out". ---------------------------- */

/* The largest image that a handle will be given. Its memory is set aside when it is created. */
typedef struct ZT_ISP_IMAGE_INFO {
    uint32_t nWidth;
    uint32_t nHeight;
    uint8_t reserved[40];
} ZT_ISP_IMAGE_INFO;

/* One image through an image operation or a pipeline. Rows follow each other without a gap, and
 * the two buffers must not overlap.
 *
 * Contrast, LUT and the sharpening of Mono8, RGB8 and BGR8 pass row 0 of their region through
 * unchanged. Other sharpening leaves a border of "Radius" pixels, or twice that in a Bayer image.
 * SuperBinning wants a destination as large as its source, although it writes less. */
typedef struct ZT_ISP_IMAGE_PARAM {
    uint32_t nWidth;
    uint32_t nHeight;
    uint32_t enSrcPixelType;
    uint8_t reserved0[4];
    const void* pSrcBuf;
    uint32_t nSrcBufLen;
    uint32_t nDstWidth;      /* out */
    uint32_t nDstHeight;     /* out */
    uint32_t enDstPixelType; /* out */
    void* pDstBuf;
    uint32_t nDstBufSize;
    uint32_t nDstBufLen; /* out: bytes written, or needed when nDstBufSize is too small */
    uint8_t reserved1[32];
} ZT_ISP_IMAGE_PARAM;

typedef struct ZT_ISP_ROI_RECT {
    int32_t nX;
    int32_t nY;
    int32_t nWidth;
    int32_t nHeight;
} ZT_ISP_ROI_RECT;

/* Starts a noise estimation over at most 20 camera gains. A step of 0 means a single gain. Only a
 * profile of 2 to 19 gains serves every "Gain"; one of 1 or 20 serves just its own. */
typedef struct ZT_ISP_NOISE_EST_INIT_PARAM {
    uint32_t enPixelType;
    float fGainMin;
    float fGainMax;
    float fGainStep;
} ZT_ISP_NOISE_EST_INIT_PARAM;

/* Measures the noise of one image. Call it once for each gain, with the same profile buffers,
 * until out_flag is 1; then store pNoiseProfile as the file that "NoiseProfile" names. */
typedef struct ZT_ISP_NOISE_EST_PARAM {
    uint32_t nWidth;
    uint32_t nHeight;
    uint32_t enPixelType;
    uint8_t reserved[4];
    const void* pSrcBuf;
    uint32_t nSrcBufLen;
    float fGain;                 /* at which the image was taken */
    const ZT_ISP_ROI_RECT* pROI; /* the regions to measure, each at least 8 x 8 */
    int32_t nROINum;             /* 0 measures the whole image */
    int32_t out_flag;            /* out: 1 when this image completed the profile */
    void* pNoiseProfile;
    uint32_t nNoiseProfileSize;    /* 42240 for Mono and Bayer, 165632 for RGB */
    uint32_t nNoiseProfileLen;     /* out: bytes of the complete profile, or the size needed */
    void* pUSBNoiseProfile;        /* a short form: the curves of the first and the last gain */
    uint32_t nUSBNoiseProfileSize; /* 2304; overwritten with that when it is less */
    uint32_t nUSBNoiseProfileLen;  /* out: bytes of the complete short form; 0 for RGB */
} ZT_ISP_NOISE_EST_PARAM;

/* Checks a stored noise profile and reports its header. The tables point into pNoiseProfile. */
typedef struct ZT_ISP_NOISE_PROFILE_PARSE_PARAM {
    void* pNoiseProfile;
    uint32_t nNoiseProfileLen;
    uint8_t reserved0[4];
    /* out, from here on */
    int32_t nVersion;
    int32_t reserved1;
    int32_t nWidth; /* of the images it was estimated from */
    int32_t nHeight;
    uint32_t enPixelType;
    int32_t nKind;
    int32_t nCurveSetNum;
    int32_t nGainCount;
    float* pGainTable;
    int32_t* pNoiseLevelTable;
    int32_t* pParamSetTable;
    int32_t* pCurveLenTable;
    int32_t* pCurveBlockA; /* 256 entries for each gain: the number of each bin that was filled */
    int32_t* pCurveBlockB; /* 256 entries for each gain: the standard deviation x 16 */
    uint8_t reserved2[8];
} ZT_ISP_NOISE_PROFILE_PARSE_PARAM;

/* Fits a colour matrix to the patches of a chart. The result is ready for "CCMat" and "CCMScale".
 * Colours are R, G, B triplets. The gamma fields say how the reference colours are encoded.
 * ZT_ISP_E_ALG_RANGE when the patches do not determine a matrix, as greys alone do not. */
typedef struct ZT_ISP_CCM_CALIB_PARAM {
    const uint16_t* pGammaCurve; /* for ZT_ISP_GAMMA_USER_CURVE: 256 levels to 255, never falling */
    float fGammaValue;           /* for ZT_ISP_GAMMA_USER_VALUE: above 0 and below 4 */
    int32_t enGammaType;         /* any but ZT_ISP_GAMMA_SRGB2LRGB */
    uint32_t nGammaCurveLen;     /* in bytes */
    uint8_t reserved0[28];
    const uint8_t* pSrcColor; /* as measured */
    const uint8_t* pDstColor; /* as they should be */
    const float* pWeight;     /* one for each patch, 0 or more (0 leaves it out), not all 0 */
    int32_t nPatchNum;        /* 7 to 240 */
    int32_t bKeepWhiteBalance;
    int32_t nCCMScale; /* a power of two */
    uint8_t reserved1[8];
    int32_t nOutCCMat[9]; /* out: row by row, times the scale */
    int32_t nOutCCMScale; /* out */
    int32_t enOutCCMType; /* out: ZT_ISP_CCM_INTEGER */
    uint8_t reserved2[128];
    uint8_t* pCorrectedColor; /* receives each corrected colour, as bright as pDstColor */
    float* pDeltaE;           /* receives each patch's remaining CIEDE2000 difference */
    int32_t nResultNum;       /* out: patches written to both */
} ZT_ISP_CCM_CALIB_PARAM;

/* Fits a colour lookup table to patches. Store pCLUT as the file that "CLUT" names.
 * ZT_ISP_E_ALG_RANGE when no table is found, as for a lone patch whose "SmoothFactor" reaches
 * across the whole grid. */
typedef struct ZT_ISP_CLUT_CALIB_PARAM {
    const int32_t* pSrcColor;    /* R, G, B triplets as measured */
    const int32_t* pDstColor;    /* as they should be */
    int32_t nPatchNum;           /* 1 to 240 */
    int32_t nImageBit;           /* of both: 8, 10 or 12 */
    int32_t nCLUTScale;          /* the value that stands for full scale: a power of two */
    int32_t nCLUTSize;           /* grid points on each axis: 2 to 17 */
    const uint16_t* pGammaCurve; /* as for the matrix, with 2^nImageBit entries */
    float fGammaValue;
    int32_t enGammaType;
    uint32_t nGammaCurveLen;
    uint8_t reserved0[28];
    int32_t* pCLUT;        /* receives 3 x nCLUTSize^3 values */
    int32_t nOutCLUTScale; /* out */
    int32_t nOutCLUTSize;  /* out */
    uint8_t reserved1[40];
    int32_t* pCorrectedColor; /* receives each measured colour after the table */
    float* pColorError;       /* receives each patch's remaining distance, channels as 0 to 1 */
    int32_t reserved2;
} ZT_ISP_CLUT_CALIB_PARAM;

/* Computes a tone table. Store pLutBuf as the file that "LUT" names. The neutral table adds one
 * level, and the entries of a 10-bit table are scaled by 4. */
typedef struct ZT_ISP_LUT_GEN_PARAM {
    float fGamma;         /* the exponent, applied last; at least 2^-23 */
    float fContrast;      /* -1 to 1; 0 is neutral */
    float fLum;           /* brightness, -1 to 1; 0 is neutral */
    uint32_t enPixelType; /* of the images that the table is for */
    void* pLutBuf;
    uint32_t nLutBufSize; /* 256 for 8 bits, else 2 x 2^bits */
    uint32_t nLutLen;     /* out: bytes written, or needed */
} ZT_ISP_LUT_GEN_PARAM;

/* Folds a change of saturation into a colour matrix. */
typedef struct ZT_ISP_SATURATION_PARAM {
    int32_t nCCMat[9];
    int32_t nCCMScale;
    int32_t enCCMType; /* ZT_ISP_CCM_INTEGER */
    uint8_t reserved[128];
    float fSaturation;    /* 0 to 2; 1 changes nothing */
    int32_t nOutCCMat[9]; /* out */
    int32_t nOutCCMScale; /* out */
    int32_t enOutCCMType; /* out */
} ZT_ISP_SATURATION_PARAM;

typedef struct ZT_ISP_AXIS_SETTING {
    float fTonal;      /* hue shift, -1 to 1 */
    float fSaturation; /* 0 to 2 */
} ZT_ISP_AXIS_SETTING;

/* Fits the values of "Tonal" and "Saturation" to pairs of colours. ZT_ISP_E_ARGUMENT when the fit
 * leaves their ranges, as it does for targets near grey. */
typedef struct ZT_ISP_SIXAXIS_CALIB_PARAM {
    const uint8_t* pSrcColor; /* R, G, B triplets */
    const uint8_t* pDstColor; /* what they should become */
    int32_t nPairNum;         /* 1 to 1000 */
    uint8_t bReserved;        /* out: 0 */
    uint8_t reserved[3];
    ZT_ISP_AXIS_SETTING stAxis[6]; /* out: red, green, blue, cyan, magenta, yellow */
} ZT_ISP_SIXAXIS_CALIB_PARAM;

/* Turns the image of an evenly lit field (Mono or Bayer, 16 to 65535 a side) into one 16-bit gain
 * for each pixel. Store pCalibBuf as the file that "LSCCalib" names. */
typedef struct ZT_ISP_LSC_CALIB_PARAM {
    int32_t nWidth;
    int32_t nHeight;
    uint32_t enPixelType;
    uint8_t reserved0[4];
    const void* pSrcBuf;
    uint32_t nSrcBufLen;
    uint8_t reserved1[4];
    void* pCalibBuf;
    uint32_t nCalibBufSize; /* at least nWidth x nHeight x 2 */
    uint32_t nCalibBufLen;  /* out: bytes written */
    int32_t nSecNumW;       /* sections measured across */
    int32_t nSecNumH;       /* and down */
    uint8_t reserved2[32];
} ZT_ISP_LSC_CALIB_PARAM;

/* ---- Functions. All but the first return a status. ------------------------------------------ */

ZT_ISP_API uint32_t ZT_ISP_GetVersion(void);

/* Creates a handle; *pHandle is written only on success.
 *
 * For ZT_ISP_TYPE_PIPELINE, strCameraID is "model;camera", each part at most 63 characters. The
 * stages and their parameters come from "ZtISPConfig.xml" in the camera's folder or, failing that,
 * in the model's. For any other type strCameraID only appears in the log and may be null. */
ZT_ISP_API uint32_t ZT_ISP_CreateHandle(void** pHandle, const char* strCameraID, uint32_t enISPType,
                                        const ZT_ISP_IMAGE_INFO* pstImageInfo);

/* Copies a parameter out as the ZT_ISP_..._VALUE of its type. Not for pipelines. */
ZT_ISP_API uint32_t ZT_ISP_GetValue(void* handle, const char* strKey, void* pValue, uint32_t nSize);

/* Sets a parameter from an int32_t, a float, a NUL-terminated text, or a whole
 * ZT_ISP_INTEGER_ARRAY_VALUE or ZT_ISP_FLOAT_ARRAY_VALUE. Not for pipelines.
 *
 * Ranges are checked by the next ZT_ISP_Process, not here. A new "ThreadNum" (0 is one thread for
 * each processor) rebuilds the handle's threads and memory. "NoiseProfile", "GammaCurve", "CLUT"
 * and "LUT" load their file at once. A file that was not set is read by each frame until one finds
 * it fit, and is then kept. "NoiseCurve" and "LSCCalib" are loaded only in that way; setting them
 * afterwards changes only the text. Files must be writable, though none is written.
 * After a "ThreadNum" that fails, frames fail with ZT_ISP_E_NOT_READY or ZT_ISP_E_ALG_NULL until
 * another succeeds. */
ZT_ISP_API uint32_t ZT_ISP_SetValue(void* handle, const char* strKey, const void* pValue,
                                    uint32_t nSize);

/* Runs the handle's operation. The process type alone decides which record pstParam points at;
 * nSize is not examined. */
ZT_ISP_API uint32_t ZT_ISP_Process(void* handle, uint32_t enPrcType, void* pstParam,
                                   uint32_t nSize);

/* Waits for a call in progress on the handle, then frees all that it holds. */
ZT_ISP_API uint32_t ZT_ISP_DestroyHandle(void* handle);

#ifdef __cplusplus
}
#endif

#endif /* PIXTUNE_H */
