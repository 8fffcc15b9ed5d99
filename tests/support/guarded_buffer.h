// Memory that faults when a kernel steps outside it.
#pragma once

#include <cstddef>
#include <memory>

namespace pixtune::test {

// Which end of a buffer touches an unreadable page.
enum class Guard { kEnd, kStart };

// Starts out filled with junk, so that a sample left unwritten shows.
class GuardedBuffer {
public:
    static constexpr unsigned char kJunk = 0xA5;

    explicit GuardedBuffer(size_t size, Guard guard = Guard::kEnd);

    [[nodiscard]] std::byte* data() const { return data_; }
    [[nodiscard]] size_t size() const { return size_; }

private:
    struct Unmap {
        size_t bytes;
        void operator()(std::byte* pages) const;
    };

    std::unique_ptr<std::byte, Unmap> pages_;
    std::byte* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace pixtune::test
