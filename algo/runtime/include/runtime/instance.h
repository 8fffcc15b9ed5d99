// What the instances of all memory-table libraries have in common.
#pragma once

#include <cstdint>

#include "runtime/geometry.h"
#include "runtime/row_split.h"
#include "runtime/status.h"
#include "runtime/thread_pool.h"

namespace pixtune {

// The base of every library's context: the fields of its create record.
struct InstanceBase {
    int32_t nWidth = 0;  // of the largest image
    int32_t nHeight = 0;
    int32_t nModuEnable = 0;  // one bit for each part of the library that may be used
    int32_t nThreadNum = 0;
    THREADPOOL_HANDLE* pThreadPool = nullptr;
    uint64_t nCpuMask = 0;  // as last configured

    template <class CreateParam>
    void CopyCreateParam(const CreateParam& param) {
        nWidth = param.nWidth;
        nHeight = param.nHeight;
        nModuEnable = param.nModuEnable;
        nThreadNum = param.nThreadNum;
        pThreadPool = param.pThreadPool;
    }

    [[nodiscard]] KRAISP_SIZE MaxSize() const { return {nWidth, nHeight}; }
    [[nodiscard]] Workers GetWorkers() const { return {pThreadPool, nThreadNum}; }
    [[nodiscard]] bool Enables(uint32_t gate) const {
        return (static_cast<uint32_t>(nModuEnable) & gate) != 0;
    }
};

// The gate of a key or process type that every instance may use.
inline constexpr uint32_t kAlwaysEnabled = ~0U;

// The usual thread rule of a create record: one thread, or a pool of exactly that many workers.
bool ThreadsMatchPool(int32_t threadNum, const THREADPOOL_HANDLE* pool);

// Ends an instance of any library. It releases nothing: the memory is the caller's.
Status ALG_Destroy(void* handle);

}  // namespace pixtune
