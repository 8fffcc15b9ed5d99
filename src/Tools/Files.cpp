/*
 * Copies whole parameter files and embedded XML resources into a caller's buffer, in two steps. A
 * call with a null buffer reports the size, and one with enough room delivers the bytes.
 * LoadedFile runs both steps on a file and swaps the result in last, so that a failed Load keeps
 * the earlier contents.
 */
#include "Tools/Files.h"

#include <cstring>

#include "Platform/Platform.h"
#include "Tools/Log.h"
#include "Tools/Text.h"
#include "runtime/arithmetic.h"

namespace pixtune {
namespace {

// Only a path in the log's own encoding is written to it.
platform::File OpenParameterFile(platform::FilePath path) {
    if (const int error = platform::AccessError(path); error != 0) {
        constexpr Log kLog{"InnerTool", "Please check file path."};
        if (!path.isUtf8) {
            kLog.Write(Error("File Not Found[%s], access error[%d]"), path.text, error);
        }
        return nullptr;
    }
    platform::File file = platform::OpenFile(path, "rb+");
    if (!file && !path.isUtf8) {
        constexpr Log kLog{"InnerTool", "Maybe the file is accupied."};
        kLog.Write(Error("File open failed [%s]"), path.text);
    }
    return file;
}

}  // namespace

Status LoadFile(const char* path, void* buffer, uint32_t capacity, uint32_t* size) {
    if (path == nullptr || size == nullptr) return kApiErrArgument;
    const platform::File file = OpenParameterFile(HostPath(path));
    if (!file) return kApiErrFile;
    const int64_t length = platform::FileLength(file.get());
    // Refusing longer files keeps the cast below exact.
    if (!InRange(length, 0, UINT32_MAX)) return kApiErrFile;

    *size = static_cast<uint32_t>(length);
    if (buffer == nullptr || capacity < *size) return kApiErrBufferSize;
    return std::fread(buffer, 1, *size, file.get()) == *size ? kOk : kApiErrFile;
}

Status LoadXmlResource(uint32_t id, void* buffer, uint32_t capacity, uint32_t* size) {
    if (size == nullptr) return kApiErrArgument;
    const std::span<const char> resource = platform::FindXmlResource(id);
    if (resource.empty()) return kApiErrResource;

    *size = static_cast<uint32_t>(resource.size());
    if (buffer == nullptr || capacity < *size) return kApiErrBufferSize;
    std::memcpy(buffer, resource.data(), resource.size());
    return kOk;
}

Status LoadedFile::Load(const char* path, uint64_t minSize) {
    // A null buffer makes kApiErrBufferSize the good answer here, even for an empty file: it says
    // that the size is known.
    if (const Status status = LoadFile(path, nullptr, 0, &offeredSize_);
        status != kApiErrBufferSize) {
        return status;
    }
    HeapBlock block;
    PIXTUNE_TRY(block.Allocate(offeredSize_));
    // The file is opened anew, so one that has grown since the first call no longer fits and fails
    // with kApiErrBufferSize.
    PIXTUNE_TRY(LoadFile(path, block.Data(), offeredSize_, &offeredSize_));
    if (offeredSize_ < minSize) return kApiErrFile;
    block_ = std::move(block);
    size_ = offeredSize_;
    kept_ = true;
    return kOk;
}

// Clears before it loads, so unlike after Load, a failed trial leaves nothing loaded.
Status LoadedFile::LoadOnTrial(const char* path) {
    *this = {};
    PIXTUNE_TRY(Load(path));
    kept_ = false;
    return kOk;
}

}  // namespace pixtune
