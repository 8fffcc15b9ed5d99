// Sets Highway up for Pixtune: two targets, SSE4 and AVX2, chosen by our own CPU level, so that
// nothing of Highway is linked. A *_simd.cpp has this shape:
//
//     #include "blur.h"
//     #include "runtime/simd_targets.h"
//
//     #define HWY_TARGET_INCLUDE "blur_simd.cpp"
//     #include <hwy/foreach_target.h>
//
//     #include "runtime/simd_ops.h"
//
//     HWY_BEFORE_NAMESPACE();
//     namespace pixtune::enhance::HWY_NAMESPACE {
//     namespace hn = hwy::HWY_NAMESPACE;
//     namespace simd = pixtune::HWY_NAMESPACE;
//     void BlurRow(...) { ... hn::Add(a, simd::AbsDiff(b, c)) ... }
//     }
//     HWY_AFTER_NAMESPACE();
//
//     #if HWY_ONCE
//     namespace pixtune::enhance {
//     BlurRowFn* VectorBlurRow(CpuPath path) { return PIXTUNE_SIMD_KERNEL(path, BlurRow); }
//     }
//     #endif
//
// Only code between HWY_BEFORE_NAMESPACE and HWY_AFTER_NAMESPACE is compiled for the target, and
// every other header is included above it. No file is compiled with -mavx2: that would leak AVX2
// copies of inline functions into the portable path.
#pragma once

#include "runtime/cpu_level.h"

// Extensions that the CPU level does not vouch for.
#define HWY_DISABLE_PCLMUL_AES
#define HWY_DISABLE_BMI2_FMA
#define HWY_DISABLE_F16C

// Naming SSE4 the baseline only spares us Highway's scalar target: the portable kernels are ours.
#define HWY_BASELINE_TARGETS HWY_SSE4
#define HWY_DISABLED_TARGETS (~(HWY_SSE4 | HWY_AVX2))

// The form of a kernel for `path`, which is kSse or kAvx2.
#define PIXTUNE_SIMD_KERNEL(path, ...) \
    ((path) == ::pixtune::CpuPath::kAvx2 ? &N_AVX2::__VA_ARGS__ : &N_SSE4::__VA_ARGS__)
