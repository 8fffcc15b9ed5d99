// Hosts are compiled against these sizes and offsets, so they never change.
#include <Pixtune.h>

#include <cstddef>

// These checks run in the compiler and add nothing to the program. A size catches a field that was
// added or widened; an offset also catches fields that changed places while the total stayed the
// same.
static_assert(sizeof(ZT_ISP_INTEGER_VALUE) == 32);
static_assert(offsetof(ZT_ISP_INTEGER_VALUE, nMaxValue) == 12);
static_assert(sizeof(ZT_ISP_BOOLEAN_VALUE) == 24);
static_assert(offsetof(ZT_ISP_BOOLEAN_VALUE, bDefaultValue) == 4);
static_assert(sizeof(ZT_ISP_FLOAT_VALUE) == 36);
static_assert(offsetof(ZT_ISP_FLOAT_VALUE, fMinValue) == 8);
static_assert(sizeof(ZT_ISP_STRING_VALUE) == 2064);
static_assert(sizeof(ZT_ISP_ENUM_VALUE) == 284);
static_assert(offsetof(ZT_ISP_ENUM_VALUE, nEntryValue) == 12);
// The integer and float arrays share one shape: 284 bytes, with the minimum at 260 and 24 bytes
// from there to the end.
static_assert(sizeof(ZT_ISP_INTEGER_ARRAY_VALUE) == 284);
static_assert(offsetof(ZT_ISP_INTEGER_ARRAY_VALUE, nMinValue) == 260);
static_assert(sizeof(ZT_ISP_FLOAT_ARRAY_VALUE) == 284);
static_assert(offsetof(ZT_ISP_FLOAT_ARRAY_VALUE, fMinValue) == 260);
// This is 16 bytes more than the largest value record above, the string's 2064, so a longer string
// record would press on this size too.
static_assert(sizeof(ZT_ISP_PARAM_VALUE) == 2080);
static_assert(sizeof(ZT_ISP_IMAGE_INFO) == 48);

// The checked pointers here and below lie at multiples of 8, as eight-byte pointers need, and the
// sizes of their records are multiples of 8 as well, so pointers stay aligned in an array of
// records.
static_assert(sizeof(ZT_ISP_IMAGE_PARAM) == 88);
static_assert(offsetof(ZT_ISP_IMAGE_PARAM, pSrcBuf) == 16);
static_assert(offsetof(ZT_ISP_IMAGE_PARAM, nDstWidth) == 28);
static_assert(offsetof(ZT_ISP_IMAGE_PARAM, pDstBuf) == 40);
static_assert(offsetof(ZT_ISP_IMAGE_PARAM, nDstBufLen) == 52);
static_assert(sizeof(ZT_ISP_NOISE_EST_INIT_PARAM) == 16);

// From offset 16 on, the four checked pointers stand 16 bytes apart: 16, 32, 48 and 64. The last
// group ends at 80, the size of the record.
static_assert(sizeof(ZT_ISP_NOISE_EST_PARAM) == 80);
static_assert(offsetof(ZT_ISP_NOISE_EST_PARAM, pSrcBuf) == 16);
static_assert(offsetof(ZT_ISP_NOISE_EST_PARAM, pROI) == 32);
static_assert(offsetof(ZT_ISP_NOISE_EST_PARAM, pNoiseProfile) == 48);
static_assert(offsetof(ZT_ISP_NOISE_EST_PARAM, pUSBNoiseProfile) == 64);

static_assert(sizeof(ZT_ISP_NOISE_PROFILE_PARSE_PARAM) == 104);
static_assert(offsetof(ZT_ISP_NOISE_PROFILE_PARSE_PARAM, nVersion) == 16);
static_assert(offsetof(ZT_ISP_NOISE_PROFILE_PARSE_PARAM, enPixelType) == 32);
static_assert(offsetof(ZT_ISP_NOISE_PROFILE_PARSE_PARAM, pGainTable) == 48);
static_assert(offsetof(ZT_ISP_NOISE_PROFILE_PARSE_PARAM, pCurveBlockB) == 88);

static_assert(sizeof(ZT_ISP_CCM_CALIB_PARAM) == 288);
static_assert(offsetof(ZT_ISP_CCM_CALIB_PARAM, pSrcColor) == 48);
static_assert(offsetof(ZT_ISP_CCM_CALIB_PARAM, nCCMScale) == 80);
static_assert(offsetof(ZT_ISP_CCM_CALIB_PARAM, nOutCCMat) == 92);
static_assert(offsetof(ZT_ISP_CCM_CALIB_PARAM, pCorrectedColor) == 264);
// Eight bytes remain from here to the end at 288.
static_assert(offsetof(ZT_ISP_CCM_CALIB_PARAM, nResultNum) == 280);

static_assert(sizeof(ZT_ISP_CLUT_CALIB_PARAM) == 160);
static_assert(offsetof(ZT_ISP_CLUT_CALIB_PARAM, pGammaCurve) == 32);
static_assert(offsetof(ZT_ISP_CLUT_CALIB_PARAM, pCLUT) == 80);
static_assert(offsetof(ZT_ISP_CLUT_CALIB_PARAM, pCorrectedColor) == 136);
static_assert(offsetof(ZT_ISP_CLUT_CALIB_PARAM, reserved2) == 152);

static_assert(sizeof(ZT_ISP_LUT_GEN_PARAM) == 32);
static_assert(offsetof(ZT_ISP_LUT_GEN_PARAM, pLutBuf) == 16);

// 220 is a multiple of 4 but not of 8, so with natural alignment this record can hold no
// eight-byte member.
static_assert(sizeof(ZT_ISP_SATURATION_PARAM) == 220);
static_assert(offsetof(ZT_ISP_SATURATION_PARAM, fSaturation) == 172);

static_assert(sizeof(ZT_ISP_SIXAXIS_CALIB_PARAM) == 72);
static_assert(offsetof(ZT_ISP_SIXAXIS_CALIB_PARAM, bReserved) == 20);
// The four bytes from bReserved at 20 bring stAxis to 24; another 48 bytes complete the 72.
static_assert(offsetof(ZT_ISP_SIXAXIS_CALIB_PARAM, stAxis) == 24);

static_assert(sizeof(ZT_ISP_LSC_CALIB_PARAM) == 88);
static_assert(offsetof(ZT_ISP_LSC_CALIB_PARAM, pSrcBuf) == 16);
static_assert(offsetof(ZT_ISP_LSC_CALIB_PARAM, pCalibBuf) == 32);
static_assert(offsetof(ZT_ISP_LSC_CALIB_PARAM, nSecNumW) == 48);
