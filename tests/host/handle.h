// A handle of the exported interface. The Try... calls return the status; the others throw on a
// failure, which a test reports and a program dies of.
#pragma once

#include <Pixtune.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/status.h"

namespace pixtune::host {

// Turns a failure into an exception whose text names the step and the status, so 5 from "create"
// reads "create failed with 0x00000005".
inline void Require(Status status, const std::string& what) {
    if (status == kOk) return;
    char code[16];
    std::snprintf(code, sizeof(code), "0x%08x", static_cast<unsigned>(status));
    throw std::runtime_error(what + " failed with " + code);
}

using Bytes = std::vector<uint8_t>;

// Copies the values as they lie in memory, in the machine's byte order: the uint16_t values 1 and
// 2 become 1, 0, 2, 0 on a little-endian one.
template <class Contiguous>
Bytes BytesOf(const Contiguous& values) {
    const auto* const first = reinterpret_cast<const uint8_t*>(std::data(values));
    return {first, first + std::span(values).size_bytes()};
}

// In bytes, as a record's field wants it.
template <class T>
uint32_t SizeOf(const std::vector<T>& buffer) {
    // Three floats give 12, not 3.
    return static_cast<uint32_t>(buffer.size() * sizeof(T));
}

// An image in memory of its own.
struct Frame {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pixelType = 0;
    Bytes bytes;
};

// A record for one image, over two buffers.
template <class In, class Out>
ZT_ISP_IMAGE_PARAM ImageParam(uint32_t width, uint32_t height, uint32_t pixelType,
                              std::span<In> src, std::span<Out> dst) {
    return {.nWidth = width,
            .nHeight = height,
            .enSrcPixelType = pixelType,
            .pSrcBuf = src.data(),
            .nSrcBufLen = static_cast<uint32_t>(src.size_bytes()),
            .pDstBuf = dst.data(),
            .nDstBufSize = static_cast<uint32_t>(dst.size_bytes())};
}

// The record points into both arguments and takes the destination's present size. Size `dst`
// first, and do not resize either buffer before the call.
inline ZT_ISP_IMAGE_PARAM ImageParam(const Frame& src, Bytes& dst) {
    return ImageParam(src.width, src.height, src.pixelType, std::span(src.bytes), std::span(dst));
}

// A record for the lens-shading calibration of a flat field, in 16 x 12 sections.
inline ZT_ISP_LSC_CALIB_PARAM LscCalibParam(const Frame& field, std::span<uint16_t> gains) {
    // The span counts gains but the record wants bytes, so 100 gains are declared as 200.
    return {.nWidth = static_cast<int32_t>(field.width),
            .nHeight = static_cast<int32_t>(field.height),
            .enPixelType = field.pixelType,
            .pSrcBuf = field.bytes.data(),
            .nSrcBufLen = static_cast<uint32_t>(field.bytes.size()),
            .pCalibBuf = gains.data(),
            .nCalibBufSize = static_cast<uint32_t>(gains.size_bytes()),
            .nSecNumW = 16,
            .nSecNumH = 12};
}

// Owns one library handle from construction to destruction. Copying is deleted, which also rules
// out moving, because two owners would destroy the same handle twice. Every setter goes through
// SetBytes and every operation through TryProcess; the throwing calls wrap their Try... partners
// in Require.
class Handle {
public:
    Handle(uint32_t ispType, uint32_t width, uint32_t height, const char* cameraId = nullptr) {
        const ZT_ISP_IMAGE_INFO info{width, height};
        // If this throws, the object was never constructed and its destructor does not run, so a
        // failed creation is not followed by a destroy.
        Require(Status{ZT_ISP_CreateHandle(&handle_, cameraId, ispType, &info)}, "create");
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { ZT_ISP_DestroyHandle(handle_); }

    // The status of creating such a handle, which is destroyed again.
    static Status TryCreate(uint32_t ispType, uint32_t width, uint32_t height,
                            const char* cameraId = nullptr) {
        const ZT_ISP_IMAGE_INFO info{width, height};
        void* handle = nullptr;
        const Status status{ZT_ISP_CreateHandle(&handle, cameraId, ispType, &info)};
        if (status == kOk) ZT_ISP_DestroyHandle(handle);
        return status;
    }

    // Ownership stays here: the pointer is valid only while this object lives, and the caller must
    // not destroy it.
    [[nodiscard]] void* Raw() const { return handle_; }

    // The argument's type decides which bytes are sent. A double fits the integer and the float
    // overload equally well and does not compile, so write 2.0F.
    Status TrySet(const char* key, int32_t value) { return SetBytes(key, &value, sizeof(value)); }
    Status TrySet(const char* key, float value) { return SetBytes(key, &value, sizeof(value)); }
    Status TrySet(const char* key, const std::string& text) {
        // The size includes the terminating zero, so "SN1" is sent as 4 bytes.
        return SetBytes(key, text.c_str(), text.size() + 1);
    }

    Status TrySet(const char* key, const std::vector<int32_t>& values) {
        // The braces set the count and zero the rest. The whole struct is sent whatever the count
        // is, and the list must not be longer than the array in it.
        ZT_ISP_INTEGER_ARRAY_VALUE array{static_cast<uint32_t>(values.size())};
        std::copy(values.begin(), values.end(), array.nValue);
        return SetBytes(key, &array, sizeof(array));
    }

    Status TrySet(const char* key, const std::vector<float>& values) {
        ZT_ISP_FLOAT_ARRAY_VALUE array{static_cast<uint32_t>(values.size())};
        std::copy(values.begin(), values.end(), array.fValue);
        return SetBytes(key, &array, sizeof(array));
    }

    // A braced list is an integer array: Set("ROIRect", {8, 8, 64, 64}).
    template <class Value = std::vector<int32_t>>
    void Set(const char* key, const Value& value) {
        // The key serves as the error text, so a failure names the parameter that was refused.
        Require(TrySet(key, value), key);
    }

    [[nodiscard]] ZT_ISP_PARAM_VALUE Get(const char* key) const {
        ZT_ISP_PARAM_VALUE value{};
        Require(Status{ZT_ISP_GetValue(handle_, key, &value, sizeof(value))}, key);
        return value;
    }

    // `record` may also be nullptr.
    template <class Record>
    Status TryProcess(uint32_t prcType, Record&& record) {
        // A null record needs its own branch: the other one would pass the address of the nullptr
        // variable and the size of a pointer.
        if constexpr (std::is_null_pointer_v<std::remove_reference_t<Record>>) {
            return Status{ZT_ISP_Process(handle_, prcType, nullptr, 0)};
        } else {
            // Passes the caller's own record, not a copy, so results that the library writes into
            // it are there afterwards. TryRun depends on this.
            return Status{ZT_ISP_Process(handle_, prcType, &record, sizeof(record))};
        }
    }

    template <class Record>
    void Process(uint32_t prcType, Record&& record) {
        Require(TryProcess(prcType, record), "process");
    }

    // One image, into a destination that suits every operation.
    Status TryRun(const Frame& src, Frame& dst) {
        constexpr size_t kWidestPixel = 8;
        // The product is computed in size_t because the 8 comes first: 640 x 480 gives 2457600
        // bytes. `src` and `dst` must be different frames, or this would resize the source.
        dst.bytes.resize(kWidestPixel * src.width * src.height);
        ZT_ISP_IMAGE_PARAM param = ImageParam(src, dst.bytes);
        const Status status = TryProcess(ZT_ISP_PRC_IMAGE, param);
        // Cuts the buffer to the length that the library reports, or to nothing on a failure, so
        // that stale bytes cannot pass for output.
        dst.bytes.resize(status == kOk ? param.nDstBufLen : 0);
        dst = {param.nDstWidth, param.nDstHeight, param.enDstPixelType, std::move(dst.bytes)};
        return status;
    }

    // For callers that want the status alone; the output is dropped.
    Status TryRun(const Frame& src) {
        Frame dst;
        return TryRun(src, dst);
    }

    Frame Run(const Frame& src) {
        Frame dst;
        Require(TryRun(src, dst), "process");
        return dst;
    }

private:
    Status SetBytes(const char* key, const void* value, size_t size) {
        return Status{ZT_ISP_SetValue(handle_, key, value, static_cast<uint32_t>(size))};
    }

    void* handle_ = nullptr;
};

}  // namespace pixtune::host
