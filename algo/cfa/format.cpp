/*
 * Translates between AlgrDataType numbers and the formats they stand for. Decoding indexes one
 * red-first table, and encoding searches by decoding number after number, so both directions rest
 * on the same rows.
 */
#include "format.h"

#include <iterator>

#include "kracfa.h"

namespace pixtune::cfa {
namespace {

struct Conversion {
    int depth;
    KRAISP_DATA_TYPE output;
};

// Indexed by AlgrDataType. The values after these repeat them with blue first.
// clang-format off
constexpr Conversion kRedFirstTypes[] = {
    {12, kRgb8},  {10, kRgb8},  {8, kRgb8},    {12, kRgba8},  {10, kRgba8}, {8, kRgba8},
    {12, kRgb16}, {10, kRgb16}, {12, kRgba16}, {10, kRgba16},
    {16, kRgb8},  {16, kRgba8}, {16, kRgb16},  {16, kRgba16},
    {14, kRgb8},  {14, kRgba8}, {14, kRgb16},  {14, kRgba16},
};
// clang-format on
constexpr int32_t kFirstBlueFirstType = std::size(kRedFirstTypes);
static_assert(2 * kFirstBlueFirstType == kAlgrDataTypes);

}  // namespace

Format DecodeAlgrDataType(int32_t algrDataType) {
    // The remainder drops the channel order: 20 is 20 - 18 = 2, so 8 bits to kRgb8, and blue first
    // because 20 >= 18.
    const Conversion& conversion = kRedFirstTypes[algrDataType % kFirstBlueFirstType];
    const DataTypeInfo output = DescribeDataType(conversion.output);
    return {conversion.depth, output.depth, output.channels, algrDataType >= kFirstBlueFirstType};
}

std::optional<int32_t> EncodeAlgrDataType(int depth, KRAISP_DATA_TYPE output) {
    const DataTypeInfo wanted = DescribeDataType(output);
    // Format has no field for the layout, so without this test a planar type could match a packed
    // one.
    if (wanted.layout != SampleLayout::kPacked) return std::nullopt;
    for (int32_t type = 0; type < kAlgrDataTypes; ++type) {
        if (DecodeAlgrDataType(type) ==
            Format{depth, wanted.depth, wanted.channels, wanted.blueFirst}) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace pixtune::cfa
