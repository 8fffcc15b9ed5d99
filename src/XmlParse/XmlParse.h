// The reader of a parameter tree: the embedded default, or a camera's "ZtISPConfig.xml".
//
//     <ISPParam>
//       <Category Name="Sharpen">
//         <Integer Name="Radius">
//           <AlgorithmIndex>0x03060002</AlgorithmIndex>
//           <CurValue>1</CurValue>
//           ...
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Tools/ApiStatus.h"
#include "XmlParse/ParamItem.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace pixtune {

inline constexpr uint32_t kDefaultTreeResource = 123;
inline constexpr size_t kMaxCategoryEntries = 32;  // later ones are not listed
inline constexpr size_t kMaxNameLength = 63;

using ParamNameList = std::vector<std::string>;

class CXmlParse {
public:
    CXmlParse();
    ~CXmlParse();

    // Each replaces the tree.
    Status Init(const char* path);
    Status InitFromResource(uint32_t id);

    [[nodiscard]] bool HasDocument() const { return document_ != nullptr; }

    // The names of a category's entries in order. A missing category has none.
    Status GetCategoryList(const char* category, ParamNameList& names) const;

    // Fills a fresh item. After a failure it is partly filled and of no use.
    Status GetValueFromXml(const char* category, const char* key, ParamItem& item) const;

private:
    static ParamType GetParamType(const char* tag);
    static Status GetAlgorithmIndex(const tinyxml2::XMLElement& parameter, uint32_t& index);

    Status CreateDocument();
    [[nodiscard]] const tinyxml2::XMLElement* FindCategory(const char* category) const;

    std::unique_ptr<tinyxml2::XMLDocument> document_;
};

}  // namespace pixtune
