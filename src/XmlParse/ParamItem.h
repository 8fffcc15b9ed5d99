// One parameter, as the tree describes it.
#pragma once

#include <Pixtune.h>

#include <cstdint>
#include <string>

#include "Tools/LogFormat.h"

namespace pixtune {

// Named for the element that declares the parameter.
enum class ParamType : uint32_t {
    kUnknown,
    kInteger,
    kBoolean,
    kFloat,
    kString,
    kEnumeration,
    kIntegerArray,
    kFloatArray,
};

inline constexpr const char* kVersionKey = "Version";  // its value comes from the module

struct ParamItem {
    std::string key;
    uint32_t AlgorithmIndex = 0;  // the library's key for it; 0 when the module reads it itself
    ParamType type = ParamType::kUnknown;
    ZT_ISP_PARAM_VALUE value{};

    // Whether the current value is one int32. All three views keep it in the same place.
    [[nodiscard]] bool IsIntegral() const {
        return type == ParamType::kInteger || type == ParamType::kBoolean ||
               type == ParamType::kEnumeration;
    }

    // A camera's file may declare a key with any type, so each of these is safe on every item.
    [[nodiscard]] int32_t Int() const { return value.stInteger.nCurValue; }
    [[nodiscard]] float Float() const { return value.stFloat.fCurValue; }
    [[nodiscard]] const char* Text() const { return value.stString.szCurValue; }
    [[nodiscard]] const int32_t* Ints() const { return value.stIntegerArray.nValue; }
    [[nodiscard]] const float* Floats() const { return value.stFloatArray.fValue; }

    // The current value, or the length of an array: that is its first word too.
    [[nodiscard]] LogArg ForLog() const {
        if (type == ParamType::kFloat) return Float();
        if (type == ParamType::kString) return Text();
        return Int();
    }
};

}  // namespace pixtune
