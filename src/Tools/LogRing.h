// The queue between the threads that log and the one that writes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

#include "Tools/ApiStatus.h"

namespace pixtune {

inline constexpr size_t kLogLineCapacity = 1024;

struct alignas(64) CLogSlot {
    std::array<char, kLogLineCapacity> text;
    size_t length;
    int32_t level;
};

// For one producer at a time and one consumer, who never waits for the other.
class CLogRing {
public:
    // kApiErrResource when the queue is full.
    Status Push(int32_t level, std::string_view line) {
        const int write = write_.load(std::memory_order_relaxed);
        if (Next(write) == read_.load(std::memory_order_acquire)) return kApiErrResource;
        if (line.size() > kLogLineCapacity) return kApiErrArgument;
        CLogSlot& slot = slots_[write];
        slot.length = line.copy(slot.text.data(), line.size());
        slot.level = level;
        write_.store(Next(write), std::memory_order_release);
        return kOk;
    }

    // The oldest line, or null. It stays valid until Pop.
    [[nodiscard]] const CLogSlot* Front() const {
        const int read = read_.load(std::memory_order_relaxed);
        return read == write_.load(std::memory_order_acquire) ? nullptr : &slots_[read];
    }

    void Pop() {
        read_.store(Next(read_.load(std::memory_order_relaxed)), std::memory_order_release);
    }

private:
    static constexpr int kPositions = 61;  // one stays free, to tell full from empty

    static int Next(int index) { return (index + 1) % kPositions; }

    std::array<CLogSlot, kPositions> slots_{};
    std::atomic<int> write_ = 0;
    std::atomic<int> read_ = 0;
};

}  // namespace pixtune
