// The result of every operation that can fail, and the codes that the algorithm libraries share.
#pragma once

#include <cstdint>

namespace pixtune {

// An open set: each library and the front end name further codes of their own.
enum class [[nodiscard]] Status : uint32_t{};

inline constexpr Status kOk{0};

inline constexpr Status kErrNotEnabled{0x10000000};  // process type outside the enable mask
inline constexpr Status kErrCreateParam{0x10000001};
inline constexpr Status kErrMemNull{0x10000002};
inline constexpr Status kErrMemAlignment{0x10000003};
inline constexpr Status kErrMemTooSmall{0x10000004};
inline constexpr Status kErrMemSizeUnaligned{0x10000005};
inline constexpr Status kErrMemBaseUnaligned{0x10000006};
inline constexpr Status kErrDataType{0x10000007};
inline constexpr Status kErrImageSize{0x10000008};
inline constexpr Status kErrImageStride{0x10000009};
inline constexpr Status kErrImageNull{0x1000000a};
inline constexpr Status kErrConfigType{0x1000000b};
inline constexpr Status kErrConfigSize{0x1000000c};
inline constexpr Status kErrProcessType{0x1000000d};  // also a mode outside its set
inline constexpr Status kErrProcessSize{0x1000000e};
inline constexpr Status kErrKey{0x10000011};  // unknown, or not enabled for the instance
inline constexpr Status kErrRange{0x10000012};
inline constexpr Status kErrKeyCount{0x10000013};
inline constexpr Status kErrNullPointer{0x10000014};
inline constexpr Status kErrOverflow{0x10000015};
inline constexpr Status kErrArgument{0x10000019};  // unsupported argument or combination
inline constexpr Status kErrPlaneSize{0x1000001a};
inline constexpr Status kErrPlaneStride{0x1000001b};
inline constexpr Status kErrCpuMask{0x1000002c};

}  // namespace pixtune

// Returns the status of `call` from the enclosing function unless it is kOk.
#define PIXTUNE_TRY(...)                                                              \
    do {                                                                              \
        if (const ::pixtune::Status tried_ = (__VA_ARGS__); tried_ != ::pixtune::kOk) \
            return tried_;                                                            \
    } while (false)
