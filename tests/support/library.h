// An instance of an algorithm library on guarded, junk-filled memory.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "runtime/config.h"
#include "runtime/memory_table.h"
#include "support/guarded_buffer.h"
#include "support/pool.h"
#include "support/status.h"

namespace pixtune::test {

// Allocates the entries of a table that a size query has filled, for as long as the result lives.
[[nodiscard]] inline std::vector<GuardedBuffer> Allocate(MemTab& table) {
    std::vector<GuardedBuffer> blocks;
    for (MemTabEntry& entry : table) {
        if (entry.nSize != 0) entry.pBase = entry.pBase2 = blocks.emplace_back(entry.nSize).data();
    }
    return blocks;
}

// A library is named by its entry points:
//     using Cfa = Library<KRACFA_CREATE_PARAM, KRACFA_HANDLE, KRACFA_GetMemSize, KRACFA_Create,
//                         KRACFA_SetConfig, KRACFA_Process>;
template <class CreateParam, class Context, auto GetMemSize, auto Create, auto SetConfig, auto Run>
class Library {
public:
    // Starts a pool of param.nThreadNum workers and creates the instance with it.
    explicit Library(CreateParam param) : pool_(param.nThreadNum) {
        param.pThreadPool = pool_.Handle();
        EXPECT_EQ(GetMemSize(&param, &table_), kOk);
        blocks_ = Allocate(table_);
        EXPECT_EQ(Create(&param, &table_, &handle_), kOk);
    }

    [[nodiscard]] Context* Handle() const { return handle_; }
    [[nodiscard]] const MemTab& Memory() const { return table_; }

    Status TrySet(uint32_t key, int32_t value) {
        const KRAISP_CONFIG_PARAM param{key, value};
        return SetConfig(handle_, kConfigKey, &param, sizeof(param));
    }

    void Set(uint32_t key, int32_t value) { EXPECT_EQ(TrySet(key, value), kOk); }

    template <class In, class Out>
    Status Process(uint32_t type, const In& in, Out&& out) {
        return Run(handle_, type, &in, sizeof(in), &out, sizeof(out));
    }

private:
    Pool pool_;
    MemTab table_{};
    std::vector<GuardedBuffer> blocks_;
    Context* handle_ = nullptr;
};

}  // namespace pixtune::test
