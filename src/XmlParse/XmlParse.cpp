/*
 * Reads parameters from XML: Init or InitFromResource parses a file or an embedded resource into
 * document_, and the lookups then walk it. A category is found by its "Name" attribute under
 * "ISPParam", and a parameter by its "Name" inside the category. The parameter's tag gives its
 * type, which selects the reader for its child elements and the log line. Without a load,
 * GetCategoryList gives an empty list and kOk, while GetValueFromXml gives kApiErrResource.
 */
#include "XmlParse/XmlParse.h"

#include <tinyxml2.h>

#include <cstring>
#include <new>
#include <optional>
#include <span>

#include "Platform/Platform.h"
#include "Tools/Files.h"
#include "Tools/Log.h"
#include "Tools/Text.h"
#include "XmlParse/NumberText.h"

namespace pixtune {
namespace {

using tinyxml2::XMLElement;

constexpr Log kLog{"XmlParse"};

// A null name accepts the first child, and a null parent gives null, so calls can be chained
// without a check in between. Otherwise the first child whose "Name" equals name is taken,
// whatever its tag.
const XMLElement* FirstChildElementByName(const XMLElement* parent, const char* name) {
    const XMLElement* child = parent == nullptr ? nullptr : parent->FirstChildElement();
    while (child != nullptr && name != nullptr && child->Attribute("Name", name) == nullptr) {
        child = child->NextSiblingElement();
    }
    return child;
}

std::string GetTextAnsi(const XMLElement& element) {
    const tinyxml2::XMLNode* const node = element.FirstChild();
    return node == nullptr || node->Value() == nullptr ? "" : platform::Utf8ToAnsi(node->Value());
}

// ---- One value. The field's type chooses the syntax. ----

void Parse(const char* text, int32_t& field) {
    field = ParseSigned(text);
}
void Parse(const char* text, uint32_t& field) {
    field = ParseUnsigned(text);
}
void Parse(const char* text, float& field) {
    field = ParseFloat(text);
}
// Copies nothing: the pointer leads into the document and lives no longer than the element's text.
void Parse(const char* text, const char*& field) {
    field = text;
}

// A missing element and one without text fail alike, and field then keeps what it had.
template <class T>
Status Read(const XMLElement* element, T& field) {
    const char* const text = element == nullptr ? nullptr : element->GetText();
    if (text == nullptr) return kApiErrResource;
    Parse(text, field);
    return kOk;
}

template <class T>
Status ReadChild(const XMLElement& parent, const char* tag, T& field) {
    return Read(parent.FirstChildElement(tag), field);
}

Status ReadFlag(const XMLElement& parent, const char* tag, int32_t& field) {
    const char* text = nullptr;
    PIXTUNE_TRY(ReadChild(parent, tag, text));
    const std::optional<int32_t> flag = ParseBoolean(text);
    // Text that is no flag, such as "yes", gives kApiErrArgument, while missing text has already
    // given kApiErrResource.
    if (!flag) return kApiErrArgument;
    field = *flag;
    return kOk;
}

template <class T>
Status ReadRange(const XMLElement& parameter, T& min, T& max) {
    PIXTUNE_TRY(ReadChild(parameter, "MinValue", min));
    return ReadChild(parameter, "MaxValue", max);
}

// ---- One parameter of each type ----

Status ReadInteger(const XMLElement& parameter, ZT_ISP_INTEGER_VALUE& value) {
    PIXTUNE_TRY(ReadChild(parameter, "DefaultValue", value.nDefaultValue));
    PIXTUNE_TRY(ReadRange(parameter, value.nMinValue, value.nMaxValue));
    return ReadChild(parameter, "CurValue", value.nCurValue);
}

Status ReadBoolean(const XMLElement& parameter, ZT_ISP_BOOLEAN_VALUE& value) {
    PIXTUNE_TRY(ReadFlag(parameter, "DefaultValue", value.bDefaultValue));
    return ReadFlag(parameter, "CurValue", value.bCurValue);
}

Status ReadFloat(const XMLElement& parameter, ZT_ISP_FLOAT_VALUE& value) {
    PIXTUNE_TRY(ReadRange(parameter, value.fMinValue, value.fMaxValue));
    return ReadChild(parameter, "CurValue", value.fCurValue);
}

Status ReadString(const XMLElement& parameter, ZT_ISP_STRING_VALUE& value) {
    const char* text = nullptr;
    PIXTUNE_TRY(ReadChild(parameter, "FileName", text));
    // One more for the terminator, so text as long as the whole field is refused and not cut
    // short.
    const size_t size = std::strlen(text) + 1;
    if (size > sizeof(value.szCurValue)) return kApiErrResource;
    std::memcpy(value.szCurValue, text, size);
    return kOk;
}

Status ReadEnumeration(const XMLElement& parameter, ZT_ISP_ENUM_VALUE& value) {
    PIXTUNE_TRY(ReadChild(parameter, "DefaultValue", value.nDefaultValue));
    // nEntryNum counts on from what the item holds, so value must arrive zeroed, as in a fresh
    // ParamItem.
    for (const XMLElement* entry = parameter.FirstChildElement("EnumEntry"); entry != nullptr;
         entry = entry->NextSiblingElement("EnumEntry")) {
        if (value.nEntryNum == ZT_ISP_MAX_ELEMENTS) return kApiErrResource;
        PIXTUNE_TRY(ReadChild(*entry, "Value", value.nEntryValue[value.nEntryNum++]));
    }
    if (value.nEntryNum == 0) return kApiErrResource;
    return ReadChild(parameter, "CurValue", value.nCurValue);
}

// The length is taken as written, and values beyond the block's room are ignored.
template <class T>
Status ReadArray(const XMLElement& parameter, uint32_t& length, T (&values)[ZT_ISP_MAX_ELEMENTS],
                 T& min, T& max) {
    PIXTUNE_TRY(ReadChild(parameter, "Length", length));
    const XMLElement* element = parameter.FirstChildElement("Value");
    // The first "Value" is required, since Read fails on null. After it, running out of elements
    // ends the loop normally; without the break, the next Read would turn a short list into an
    // error. With a length of 8 and three elements, length stays 8 and the values from index 3 on
    // are left as they were.
    for (T& value : values) {
        PIXTUNE_TRY(Read(element, value));
        element = element->NextSiblingElement("Value");
        if (element == nullptr) break;
    }
    return ReadRange(parameter, min, max);
}

Status ReadValue(const XMLElement& parameter, ParamItem& item) {
    ZT_ISP_INTEGER_ARRAY_VALUE& ints = item.value.stIntegerArray;
    ZT_ISP_FLOAT_ARRAY_VALUE& floats = item.value.stFloatArray;
    switch (item.type) {
        case ParamType::kInteger:
            // A version needs no value elements in the tree. The test relies on GetValueFromXml
            // having set item.key before this call.
            return item.key == kVersionKey ? kOk : ReadInteger(parameter, item.value.stInteger);
        case ParamType::kBoolean: return ReadBoolean(parameter, item.value.stBoolean);
        case ParamType::kFloat: return ReadFloat(parameter, item.value.stFloat);
        case ParamType::kString: return ReadString(parameter, item.value.stString);
        case ParamType::kEnumeration: return ReadEnumeration(parameter, item.value.stEnum);
        case ParamType::kIntegerArray:
            return ReadArray(parameter, ints.nLength, ints.nValue, ints.nMinValue, ints.nMaxValue);
        case ParamType::kFloatArray:
            return ReadArray(parameter, floats.nLength, floats.fValue, floats.fMinValue,
                             floats.fMaxValue);
        case ParamType::kUnknown: break;
    }
    return kApiErrResource;
}

struct TypeRow {
    const char* tag;
    ParamType type;
    Message read;
};

// A new type needs a row here and a case in ReadValue. The last conversion must suit ForLog: text
// for a string, a float for a float, and an integer for the rest, which for arrays is the length.
constexpr TypeRow kTypes[] = {
    {"Boolean", ParamType::kBoolean,
     Dump("GetValueFromXml Type:[Bool], Key[%s], Index[%x], Value[%d].")},
    {"Integer", ParamType::kInteger,
     Dump("GetValueFromXml Type:[Integer], Key[%s], Index[%x], Value[%d].")},
    {"Float", ParamType::kFloat,
     Dump("GetValueFromXml Type:[Float], Key[%s], Index[%x], Value[%f].")},
    {"String", ParamType::kString,
     Dump("GetValueFromXml Type:[String], Key[%s], Index[%x], Value[%s].")},
    {"Enumeration", ParamType::kEnumeration,
     Dump("GetValueFromXml Type:[Enum], Key[%s], Index[%x], Value[%d].")},
    {"IntegerArray", ParamType::kIntegerArray,
     Dump("GetValueFromXml Type:[IntArray], Key[%s], Index[%x], ArrayLen[%d].")},
    {"FloatArray", ParamType::kFloatArray,
     Dump("GetValueFromXml Type:[FloatArray], Key[%s], Index[%x], ArrayLen[%d].")},
};

}  // namespace

// Both stand here, where tinyxml2.h gives the complete document type that deleting document_
// needs.
CXmlParse::CXmlParse() = default;
CXmlParse::~CXmlParse() = default;

Status CXmlParse::Init(const char* path) {
    if (IsNullOrEmpty(path)) return kApiErrArgument;
    const platform::FilePath filePath = HostPath(path);
    if (platform::IsPathTooLong(filePath)) return kApiErrArgument;
    // Asked before opening, so an inaccessible path gets its own log line and kApiErrFile. A file
    // that then fails to open or to parse gives kApiErrArgument.
    if (const int error = platform::AccessError(filePath); error != 0) {
        const Message notFound = filePath.isUtf8 ? Error("File Not Found[%ws], access error[%d]")
                                                 : Error("File Not Found[%s], access error[%d]");
        return Log{kLog.source, "Please check file path."}.Fail(kApiErrFile, notFound, path, error);
    }
    PIXTUNE_TRY(CreateDocument());
    const platform::File file = platform::OpenFile(filePath, "rb");
    return file && document_->LoadFile(file.get()) == tinyxml2::XML_SUCCESS ? kOk : kApiErrArgument;
}

Status CXmlParse::InitFromResource(uint32_t id) {
    if (id == 0) return kApiErrArgument;
    uint32_t size = 0;
    // The call without a buffer asks for the size: kApiErrBufferSize is the expected answer, and
    // size then holds the bytes to allocate.
    if (const Status status = LoadXmlResource(id, nullptr, 0, &size); status != kApiErrBufferSize) {
        return status;
    }
    HeapBlock copy;
    PIXTUNE_TRY(copy.Allocate(size));
    PIXTUNE_TRY(LoadXmlResource(id, copy.Data(), size, &size));
    PIXTUNE_TRY(CreateDocument());
    const auto* const text = reinterpret_cast<const char*>(copy.Data());
    // The length is passed, so the copy need not end in a zero. tinyxml2 keeps its own copy of the
    // text, so the block may go when this function returns.
    return document_->Parse(text, size) == tinyxml2::XML_SUCCESS ? kOk : kApiErrArgument;
}

Status CXmlParse::GetCategoryList(const char* category, ParamNameList& names) const {
    names.clear();
    // An unknown category gives an empty list and kOk, and entries beyond kMaxCategoryEntries are
    // left out without an error.
    for (const XMLElement* entry = FirstChildElementByName(FindCategory(category), nullptr);
         entry != nullptr && names.size() < kMaxCategoryEntries;
         entry = entry->NextSiblingElement()) {
        const char* const attribute = entry->Attribute("Name");
        // The element's own text stands in only for an absent attribute; an empty attribute is
        // refused below.
        std::string name = attribute != nullptr ? attribute : GetTextAnsi(*entry);
        if (name.empty() || name.size() > kMaxNameLength) return kApiErrResource;
        names.push_back(std::move(name));
    }
    return kOk;
}

Status CXmlParse::GetValueFromXml(const char* category, const char* key, ParamItem& item) const {
    // Set first, since ReadValue compares it with kVersionKey. key must not be null, as it is
    // assigned to a std::string. A later failure leaves item partly filled.
    item.key = key;
    const XMLElement* const parameter = FirstChildElementByName(FindCategory(category), key);
    if (parameter == nullptr) return kApiErrResource;
    item.type = GetParamType(parameter->Name());
    PIXTUNE_TRY(GetAlgorithmIndex(*parameter, item.AlgorithmIndex));
    PIXTUNE_TRY(ReadValue(*parameter, item));
    for (const TypeRow& row : kTypes) {
        if (row.type == item.type) kLog.Write(row.read, key, item.AlgorithmIndex, item.ForLog());
    }
    return kOk;
}

ParamType CXmlParse::GetParamType(const char* tag) {
    for (const TypeRow& row : kTypes) {
        if (std::strcmp(row.tag, tag) == 0) return row.type;
    }
    return ParamType::kUnknown;
}

Status CXmlParse::GetAlgorithmIndex(const XMLElement& parameter, uint32_t& index) {
    const XMLElement* const element = parameter.FirstChildElement("AlgorithmIndex");
    // Cleared first, so an absent element means 0 and a reused item keeps no old index. An element
    // that is there but empty is an error.
    index = 0;
    return element == nullptr ? kOk : Read(element, index);
}

Status CXmlParse::CreateDocument() {
    // One document serves repeated loads, since LoadFile and Parse both clear it before they read.
    if (!document_) document_.reset(new (std::nothrow) tinyxml2::XMLDocument);
    return document_ ? kOk : kApiErrResource;
}

const XMLElement* CXmlParse::FindCategory(const char* category) const {
    // A null category selects the first one in the tree, and a tree without "ISPParam" gives null.
    return document_ ? FirstChildElementByName(document_->FirstChildElement("ISPParam"), category)
                     : nullptr;
}

}  // namespace pixtune
