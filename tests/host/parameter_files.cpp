/*
 * Makes the bytes of each kind of parameter file, either by running a library calibration on a
 * synthetic picture or from an integer formula. NoiseProfile and ToneTable offer a large buffer
 * and cut it to the length that the call reports, while the formulas go through Table, which
 * evaluates them once per index.
 */
#include "host/parameter_files.h"

#include "host/noise_estimation.h"
#include "host/scene.h"

namespace pixtune::host {
namespace {

template <class T, class EntryAt>
Bytes Table(int count, EntryAt entryAt) {
    std::vector<T> entries;
    // The index is 64 bits wide because the formulas multiply it: at 16 bits GammaCurve squares up
    // to 65535, past the range of int32_t.
    for (int64_t i = 0; i < count; ++i) entries.push_back(static_cast<T>(entryAt(i)));
    return BytesOf(entries);
}

}  // namespace

Bytes NoiseProfile(uint32_t pixelType) {
    const Frame scene = Scene(pixelType, 96, 96);
    NoiseEstimation estimation(scene, 2);
    // Gives 224 at 8 bits, 896 at 10 and 3584 at 12; the cap takes effect at 16.
    estimation.handle.Set("BayerNoiseThreshold", std::min(224 << (DepthOf(pixelType) - 8), 4095));
    estimation.Add(scene, 0);
    estimation.profile.resize(estimation.Add(scene, 10).nNoiseProfileLen);
    return estimation.profile;
}

Bytes ToneTable(uint32_t pixelType) {
    Bytes table(2 << 16);
    ZT_ISP_LUT_GEN_PARAM param{0.6F, 0.1F, -0.05F, pixelType, table.data(), SizeOf(table)};
    Handle(ZT_ISP_TYPE_LUT_GEN, 16, 16).Process(ZT_ISP_PRC_LUT_GEN, param);
    table.resize(param.nLutLen);
    return table;
}

Bytes ShadingGains(uint32_t pixelType, uint32_t width, uint32_t height) {
    const Frame field = FlatField(pixelType, width, height);
    std::vector<uint16_t> gains(size_t{width} * height);
    Handle(ZT_ISP_TYPE_LSC_CALIB, width, height)
        .Process(ZT_ISP_PRC_LSC_CALIB, LscCalibParam(field, gains));
    return BytesOf(gains);
}

Bytes NoiseCurve(int depth) {
    return Table<uint32_t>(256, [&](int64_t level) { return (128 + level) << (depth - 8); });
}

// A parabola that lifts the shadows.
Bytes GammaCurve(int depth) {
    const int max = (1 << depth) - 1;
    return Table<uint16_t>(
        max + 1, [&](int64_t level) { return max - (max - level) * (max - level) / max; });
}

// Each channel keeps three quarters of itself and takes a quarter of the next.
Bytes ColorTable(int gridSize) {
    const int nodes = gridSize * gridSize * gridSize;
    // The three channels are stored one whole grid after another. Node (16, 0, 0) of a grid of 17
    // gets 768, 0 and 256.
    return Table<int32_t>(3 * nodes, [&](int64_t i) {
        const int64_t position[] = {i / gridSize / gridSize % gridSize, i / gridSize % gridSize,
                                    i % gridSize};
        const int64_t channel = i / nodes;
        return (768 * position[channel] + 256 * position[(channel + 1) % 3]) / (gridSize - 1);
    });
}

}  // namespace pixtune::host
