// The portable form of the correction, which also finishes what the vector form leaves.
#include "apply_gains.h"

#include "runtime/arithmetic.h"

namespace pixtune::lsc {

template <class T>
void ApplyGains(const GainJob<T>& job) {
    const CpuPath path = CurrentCpuPath();
    const size_t done = path == CpuPath::kPortable ? 0 : ApplyGainsToVectors(path, job);

    const auto [src, gains, dst, samples, fractionBits, maxSample] = job;
    const uint32_t half = 1U << (fractionBits - 1);
    for (size_t i = done; i < samples; ++i) {
        dst[i] = ClampSample<T>((uint32_t{src[i]} * gains[i] + half) >> fractionBits, maxSample);
    }
}

template void ApplyGains(const GainJob<uint8_t>&);
template void ApplyGains(const GainJob<uint16_t>&);

}  // namespace pixtune::lsc
