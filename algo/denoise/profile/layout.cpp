/*
 * Picks a layout by channel count: room for one curve set with a single channel, otherwise four.
 */
#include "profile/layout.h"

#include "formats.h"

namespace pixtune::denoise {

const ProfileLayout* FindProfileLayout(KRAISP_DATA_TYPE type) {
    if (!FamilyOf(type)) return nullptr;
    return DescribeDataType(type).channels == 1 ? &kMonoBayerLayout : &kRgbLayout;
}

}  // namespace pixtune::denoise
