// The size query and the create call. The block holds the state, then the section tables.
#include <cstring>
#include <new>

#include "context.h"
#include "runtime/memory_table.h"

namespace pixtune::lsc {
namespace {

// The size query turns the requested section counts into those of a grid that fits the image,
// writes them back to the record and adds the tables to the block size. The create call lays out
// the grid from these rewritten counts, so a calibrating caller must make the query first and pass
// on the same record. A correcting instance has no tables, and its counts are not used.
constexpr uint64_t kStateBytes = 144;
// Part of the size asked for, but the create call also accepts a block without it.
constexpr uint64_t kSpareBytes = 256;
// The tables start at this offset, so a larger state would run into them.
static_assert(sizeof(LscState) <= kStateBytes);

constexpr int32_t LowHalf(int32_t field) {
    return field & UINT16_MAX;
}

KRAISP_SIZE ImageSize(const ORN_LSC_CREATE_PARAM& param) {
    return {param.nWidth, param.nHeight};
}

KRAISP_DATA_TYPE DataType(const ORN_LSC_CREATE_PARAM& param) {
    return KRAISP_DATA_TYPE{LowHalf(param.enDataType)};
}

Status CheckImageSize(const ORN_LSC_CREATE_PARAM& param) {
    return SizeFits(ImageSize(param), kMinSide, {kMaxSide, kMaxSide}) ? kOk : kErrImageSize;
}

Status CheckTypeAndMode(const ORN_LSC_CREATE_PARAM& param) {
    const SampleLayout layout = DescribeDataType(DataType(param)).layout;
    if (layout != SampleLayout::kMono && layout != SampleLayout::kBayer) return kErrDataType;
    return param.enMode <= kModeCalibrate ? kOk : kErrRange;
}

// The section counts take in both phases of each direction, so their product covers all tables.
uint64_t TableBytes(KRAISP_SIZE counts) {
    // Starting with `sizeof` makes the whole product unsigned and wide. Counts of 36 x 28 give
    // 2016 bytes, which is four tables of 18 x 14 entries.
    return sizeof(uint16_t) * counts.nWidth * counts.nHeight;
}

// All of the state that follows from the create record.
std::optional<LscState> LSC_InitRunParam(const ORN_LSC_CREATE_PARAM& param) {
    if (CheckTypeAndMode(param) != kOk) return std::nullopt;
    LscState state{
        .size = ImageSize(param), .dataType = DataType(param), .createdMode = param.enMode};
    // Needs the type and mode set just above.
    SetDefaults(state);
    if (param.enMode == kModeCorrect) return state;

    // The counts are read whole here: a side of 65535 pixels can have 65538 of them, more than 16
    // bits hold.
    const auto grid = LayOutGrid(state.size, {param.nSecNumW, param.nSecNumH});
    if (!grid) return std::nullopt;
    state.grid = *grid;
    return state;
}

}  // namespace
}  // namespace pixtune::lsc

namespace pixtune {

Status ORN_LSC_GetMemSize(ORN_LSC_CREATE_PARAM* param, ORN_LSC_MEMTAB* memory) {
    using namespace lsc;
    if (param == nullptr || memory == nullptr) return kErrNullPointer;
    PIXTUNE_TRY(CheckImageSize(*param));
    PIXTUNE_TRY(CheckTypeAndMode(*param));

    uint64_t bytes = kStateBytes + kSpareBytes;
    if (param->enMode == kModeCalibrate) {
        const KRAISP_SIZE counts = FitSectionCounts(
            ImageSize(*param), {LowHalf(param->nSecNumW), LowHalf(param->nSecNumH)});
        bytes += TableBytes(counts);
        // Reachable with the finest grids on the largest images. The record is still unchanged at
        // this point.
        if (bytes > UINT32_MAX) return kErrOverflow;
        param->nSecNumW = counts.nWidth;
        param->nSecNumH = counts.nHeight;
    }
    *memory = {.nSize = static_cast<uint32_t>(bytes), .nAlignment = kMemAlignment};
    return kOk;
}

Status ORN_LSC_Create(const ORN_LSC_CREATE_PARAM* param, const ORN_LSC_MEMTAB* memory,
                      LscState** handle) {
    using namespace lsc;
    if (param == nullptr || memory == nullptr || handle == nullptr) return kErrNullPointer;
    if (memory->nSize < kStateBytes) return kErrOverflow;
    if (memory->pBase == nullptr) return kErrNullPointer;
    PIXTUNE_TRY(CheckImageSize(*param));
    // This comes before the table size is checked, because laying out the grid also rejects counts
    // that are zero or negative.
    std::optional<LscState> state = LSC_InitRunParam(*param);
    if (!state) return kErrCreateParam;
    if (param->enMode == kModeCalibrate &&
        memory->nSize < kStateBytes + TableBytes({param->nSecNumW, param->nSecNumH})) {
        return kErrOverflow;
    }

    auto* const block = static_cast<std::byte*>(memory->pBase);
    // Clears the tables too, and must precede the construction of the state in the same block.
    std::memset(block, 0, memory->nSize);
    state->sectionEntries = reinterpret_cast<uint16_t*>(block + kStateBytes);
    *handle = new (block) LscState(*state);
    return kOk;
}

}  // namespace pixtune
