// The local brightness that indexes a noise curve: the 5 x 5 mean, on an 8-bit scale.
#pragma once

#include <cstdint>

#include "runtime/memory_table.h"
#include "runtime/plane.h"
#include "runtime/row_split.h"

namespace pixtune::noise_filter {

inline constexpr int kWindowRadius = 2;
inline constexpr int kWindowSide = 2 * kWindowRadius + 1;
inline constexpr int kWindowArea = kWindowSide * kWindowSide;

// Scratch bytes for planes of `width` columns. A thread count of 0 counts as 1.
uint64_t DENOISE_BoxMean8MemSize(int64_t width, int threads);
uint64_t DENOISE_BoxMean8SingleMemSize(int64_t width);
uint64_t DENOISE_BoxMean16MemSize(int64_t width, int threads);

// The mean at every pixel of a plane of at least 2 x 2. No border is read: the plane is mirrored,
// with its edge samples repeated. The division by 25 is a multiplication by 41 / 1024, except that
// DENOISE_BoxMean8 divides exactly in planes of up to 8 columns.
void DENOISE_BoxMean8(const Workers& workers, Plane<const uint8_t> src, Plane<uint8_t> dst,
                      MemoryBlock scratch);
void DENOISE_BoxMean8Single(Plane<const uint8_t> src, Plane<uint8_t> dst, MemoryBlock scratch);
void DENOISE_BoxMean16(const Workers& workers, Plane<const uint16_t> src, Plane<uint16_t> dst,
                       int depth, MemoryBlock scratch);

}  // namespace pixtune::noise_filter
