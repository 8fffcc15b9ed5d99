// The parameters of one module, in the order of their category.
#pragma once

#include <string_view>
#include <vector>

#include "Tools/ApiStatus.h"
#include "XmlParse/ParamItem.h"
#include "runtime/geometry.h"

namespace pixtune {

inline constexpr const char* kRegionKey = "ROIRect";

class ParamTable {
public:
    // Replaces the item of the same key, or appends. kApiErrResource when the table is full.
    Status Put(ParamItem item);

    // Null when there is none. A camera's file may leave out any key.
    [[nodiscard]] ParamItem* Find(std::string_view key);
    [[nodiscard]] const ParamItem* Find(std::string_view key) const;

    // The item as a module's own setting: without an AlgorithmIndex, which would send it to the
    // library instead. When there is none, an item whose every value is zero and whose text is
    // empty.
    [[nodiscard]] const ParamItem& Own(std::string_view key) const;
    [[nodiscard]] bool HasOwn(std::string_view key) const { return Own(key).key == key; }

    // The counterpart: the item as it is sent to the library, or else the same blank one.
    [[nodiscard]] const ParamItem& Indexed(std::string_view key) const;

    // "ROIRect", or the whole image when its width or height is 0. Empty without such an item.
    [[nodiscard]] KRAISP_ROI_RECT Region(KRAISP_SIZE image) const;

    [[nodiscard]] auto begin() const { return items_.begin(); }
    [[nodiscard]] auto end() const { return items_.end(); }

private:
    std::vector<ParamItem> items_;
};

}  // namespace pixtune
