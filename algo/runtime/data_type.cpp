/*
 * Translates a data type code into its layout, depth, channel count and channel order by searching
 * a constant table of code ranges.
 */
#include "runtime/data_type.h"

namespace pixtune {
namespace {

struct DataTypeRange {
    KRAISP_DATA_TYPE first;
    KRAISP_DATA_TYPE last;
    DataTypeInfo info;
};

using enum SampleLayout;
constexpr bool kBlueFirst = true;

// Both ends of a range are included. A Bayer row spans the four orders of one depth, so code 301
// lies in 300..303 and gives 10 bits. The ranges do not overlap, so their order does not affect
// the result.
constexpr DataTypeRange kDataTypes[] = {
    {kMono8, kMono8, {kMono, 8, 1}},
    {kMono10, kMono10, {kMono, 10, 1}},
    {kMono12, kMono12, {kMono, 12, 1}},
    {kMono14, kMono14, {kMono, 14, 1}},
    {kMono16, kMono16, {kMono, 16, 1}},
    {kBayerGr8, kBayerGb8, {kBayer, 8, 1}},
    {kBayerGr10, kBayerGb10, {kBayer, 10, 1}},
    {kBayerGr12, kBayerGb12, {kBayer, 12, 1}},
    {kBayerGr14, kBayerGb14, {kBayer, 14, 1}},
    {kBayerGr16, kBayerGb16, {kBayer, 16, 1}},
    {kRgb8Planar, kRgb8Planar, {kPlanar, 8, 3}},
    {kBgr8Planar, kBgr8Planar, {kPlanar, 8, 3, kBlueFirst}},
    {kRgb8, kRgb8, {kPacked, 8, 3}},
    {kBgr8, kBgr8, {kPacked, 8, 3, kBlueFirst}},
    {kRgba8, kRgba8, {kPacked, 8, 4}},
    {kBgra8, kBgra8, {kPacked, 8, 4, kBlueFirst}},
    {kRgb16, kRgb16, {kPacked, 16, 3}},
    {kBgr16, kBgr16, {kPacked, 16, 3, kBlueFirst}},
    {kRgba16, kRgba16, {kPacked, 16, 4}},
    {kBgra16, kBgra16, {kPacked, 16, 4, kBlueFirst}},
};

}  // namespace

DataTypeInfo DescribeDataType(KRAISP_DATA_TYPE type) {
    for (const DataTypeRange& range : kDataTypes) {
        if (type >= range.first && type <= range.last) return range.info;
    }
    // An unlisted code gives kOther with depth 0, yet Planes() and SamplesPerPixel() still return
    // 1.
    return {};
}

}  // namespace pixtune
