// What a demosaic kernel is given, and how a method lists its kernels for the dispatcher.
#pragma once

#include <array>

#include "format.h"
#include "kracfa.h"
#include "phase.h"
#include "runtime/cpu_level.h"
#include "runtime/row_split.h"

namespace pixtune::cfa {

// One image to demosaic. All of it has been checked.
struct DemosaicJob {
    const void* source;
    void* destination;
    KRAISP_SIZE size;
    Format format;
    Phase phase;
    Filter filter;
    Workers workers;
    MemoryBlock workBuffer;

    template <class In>
    [[nodiscard]] Plane<const In> Mosaic() const {
        return Plane<const In>::Dense(static_cast<const In*>(source), size);
    }

    template <class Out, int Channels>
    [[nodiscard]] Plane<Out, Channels> Output() const {
        return Plane<Out, Channels>::Dense(static_cast<Out*>(destination), size);
    }

    // Kernels write red first. To have blue first, they are told that the blue sites are red.
    [[nodiscard]] DemosaicJob WithRedAndBlueExchanged() const {
        DemosaicJob job = *this;
        job.phase = ExchangeRedAndBlue(phase);
        return job;
    }
};

using DemosaicKernel = void(const DemosaicJob&);

// The blue-first form of a kernel.
template <DemosaicKernel& RedFirst>
void BlueFirst(const DemosaicJob& job) {
    RedFirst(job.WithRedAndBlueExchanged());
}

// The kernels that serve one layout.
struct PathKernels {
    DemosaicKernel* portable;
    DemosaicKernel* sse;
    DemosaicKernel* avx2;
    DemosaicKernel* portableBlueFirst = nullptr;  // without it the dispatcher exchanges the phase

    [[nodiscard]] constexpr DemosaicKernel* For(CpuPath path) const {
        if (path == CpuPath::kPortable) return portable;
        return path == CpuPath::kSse ? sse : avx2;
    }
};

// The kernels of a method, indexed by Layout.
using MethodKernels = std::array<PathKernels, kLayouts>;

}  // namespace pixtune::cfa
