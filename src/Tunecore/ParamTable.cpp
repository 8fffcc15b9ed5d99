/*
 * Stores a module's parameters in a vector that lookups scan by key. Put overwrites the item that
 * Find returns, so it adds no key twice. An append can move the items, so pointers and references
 * from earlier lookups must not be used after Put.
 */
#include "Tunecore/ParamTable.h"

#include <utility>

namespace pixtune {
namespace {

constexpr size_t kMaxItems = 128;

const ParamItem& Blank() {
    static const ParamItem kBlank;
    return kBlank;
}

}  // namespace

Status ParamTable::Put(ParamItem item) {
    if (ParamItem* const existing = Find(item.key)) {
        *existing = std::move(item);
        return kOk;
    }
    // Checked only for a new key, so a full table still takes replacements.
    if (items_.size() == kMaxItems) return kApiErrResource;
    items_.push_back(std::move(item));
    return kOk;
}

ParamItem* ParamTable::Find(std::string_view key) {
    // as_const selects the const overload; without it this function would call itself forever.
    return const_cast<ParamItem*>(std::as_const(*this).Find(key));
}

const ParamItem* ParamTable::Find(std::string_view key) const {
    for (const ParamItem& item : items_) {
        if (item.key == key) return &item;
    }
    return nullptr;
}

const ParamItem& ParamTable::Own(std::string_view key) const {
    const ParamItem* const item = Find(key);
    return item != nullptr && item->AlgorithmIndex == 0 ? *item : Blank();
}

const ParamItem& ParamTable::Indexed(std::string_view key) const {
    const ParamItem* const item = Find(key);
    return item != nullptr && item->AlgorithmIndex != 0 ? *item : Blank();
}

KRAISP_ROI_RECT ParamTable::Region(KRAISP_SIZE image) const {
    const ParamItem* const item = Find(kRegionKey);
    if (item == nullptr) return {};
    const int32_t* const values = item->Ints();
    const KRAISP_ROI_RECT region{values[0], values[1], values[2], values[3]};
    // One zero is enough: {10, 20, 0, 300} on a 4000 by 3000 image gives {0, 0, 4000, 3000}, with
    // the offsets dropped.
    if (region.nWidth != 0 && region.nHeight != 0) return region;
    return {0, 0, image.nWidth, image.nHeight};
}

}  // namespace pixtune
