// An instance of the lens-shading library on a guarded block.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "orn_lsc.h"
#include "support/image.h"
#include "support/status.h"

namespace pixtune::lsc {

using GainMap = test::Image<uint16_t>;

class Instance {
public:
    // The size query must run before the create call: it gives the block's size and may rewrite
    // the section counts in param, which the create call then receives. The checks are EXPECT
    // because gtest's ASSERT macros cannot be used in a constructor.
    Instance(Mode mode, KRAISP_DATA_TYPE type, KRAISP_SIZE size, KRAISP_SIZE sections = {}) {
        ORN_LSC_CREATE_PARAM param{size.nWidth,      size.nHeight, sections.nWidth,
                                   sections.nHeight, mode,         type};
        ORN_LSC_MEMTAB memory{};
        EXPECT_EQ(ORN_LSC_GetMemSize(&param, &memory), kOk);
        memory.pBase = block_.emplace(memory.nSize).data();
        EXPECT_EQ(ORN_LSC_Create(&param, &memory, &handle_), kOk);
    }

    [[nodiscard]] LscState* Handle() const { return handle_; }

    Status TrySet(uint32_t key, int32_t value) {
        const ORN_LSC_CONFIG_PARAM param{key, value};
        return ORN_LSC_SetConfig(handle_, kConfigKey, &param, sizeof(param));
    }

    void Set(uint32_t key, int32_t value) { EXPECT_EQ(TrySet(key, value), kOk); }

    // The gains pointer is mutable because calibration writes the map through it, while correction
    // reads it. A null dst is accepted when calibrating.
    Status Process(uint16_t* gains, const void* src, void* dst) {
        const ORN_LSC_PROC_IN in{gains, src};
        const ORN_LSC_PROC_OUT out{dst};
        return ORN_LSC_Process(handle_, &in, &out);
    }

    // Creates a map as large as the image and has the instance fill it, so the instance must have
    // been made with the same size.
    template <class T>
    GainMap Calibrate(const test::Image<T>& flatField) {
        GainMap gains(flatField.Width(), flatField.Height());
        EXPECT_EQ(Process(gains.Data(), flatField.Data(), nullptr), kOk);
        return gains;
    }

    template <class T>
    test::Image<T> Correct(const test::Image<T>& src, const GainMap& gains) {
        test::Image<T> dst(src.Width(), src.Height());
        EXPECT_EQ(Process(gains.Data(), src.Data(), dst.Data()), kOk);
        return dst;
    }

private:
    // Optional, as the size is known only after the query.
    std::optional<test::GuardedBuffer> block_;
    LscState* handle_ = nullptr;
};

}  // namespace pixtune::lsc
