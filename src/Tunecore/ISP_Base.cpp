/*
 * Holds what the modules share: the parameter list, the start of the library's instance and the
 * routing of process calls. Init fills params_ from an XML tree and then starts the instance, so
 * it has to come before processing. SetValue changes params_, and the items with an algorithm
 * index reach the library when a module's wrapper calls SetAlgoConfigParam. The thread number is
 * the exception, as a new one restarts the instance at once. Process finds the wrapper in the
 * routes of class_, which also supplies the log texts and the version.
 */
#include "Tunecore/ISP_Base.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "Tools/PixelFormat.h"
#include "Tools/Text.h"
#include "XmlParse/XmlParse.h"

namespace pixtune {
namespace {

constexpr const char* kThreadNumKey = "ThreadNum";

// The bytes of a value block that the host sees.
size_t ViewSize(ParamType type) {
    switch (type) {
        case ParamType::kInteger: return sizeof(ZT_ISP_INTEGER_VALUE);
        case ParamType::kBoolean: return sizeof(ZT_ISP_BOOLEAN_VALUE);
        case ParamType::kFloat: return sizeof(ZT_ISP_FLOAT_VALUE);
        case ParamType::kString: return sizeof(ZT_ISP_STRING_VALUE);
        case ParamType::kEnumeration: return sizeof(ZT_ISP_ENUM_VALUE);
        case ParamType::kIntegerArray: return sizeof(ZT_ISP_INTEGER_ARRAY_VALUE);
        case ParamType::kFloatArray: return sizeof(ZT_ISP_FLOAT_ARRAY_VALUE);
        case ParamType::kUnknown: break;
    }
    // An unknown type has no visible bytes, so GetValue copies nothing for it and returns kOk.
    return 0;
}

}  // namespace

Status CISP_Base::Init(const ZT_ISP_IMAGE_INFO& imageInfo, const char* configFile) {
    const ModuleWording& wording = class_.wording;
    const auto servesType = [&](const Route& route) {
        return route.enISPType == operation_.enISPType;
    };
    // An operation that no route serves is refused before a tree is read or an instance started.
    if (std::none_of(class_.routes.begin(), class_.routes.end(), servesType)) {
        return log_.Fail(kApiErrUnsupported, wording.unsupportedType, operation_.enISPType);
    }

    // A null or empty path selects the built-in tree. Any other path must contain a separator, so
    // a bare name such as "camera.xml" is refused.
    const bool fromResource = IsNullOrEmpty(configFile);
    if (!fromResource && std::strpbrk(configFile, kPathSeparators) == nullptr) {
        return kApiErrResource;
    }
    const Status status = UpdateParamList(configFile, fromResource);
    if (fromResource) {
        log_.Write(wording.tableFromResource, status);
    } else {
        log_.Write(wording.tableFromFile, configFile, status);
    }
    // Stands after the log lines so that a failed load is logged too.
    PIXTUNE_TRY(status);

    // A tree without this key starts the instance with a thread number of 0.
    const ParamItem* const threadNum = params_.Find(kThreadNumKey);
    return StartInstance(imageInfo, threadNum == nullptr ? 0 : threadNum->Int());
}

Status CISP_Base::UpdateParamList(const char* path, bool fromResource) {
    const ModuleWording& wording = class_.wording;
    if (!fromResource && path == nullptr) return log_.Fail(kApiErrArgument, wording.nullTreePath);
    // The nothrow form turns a lack of memory into a status instead of an exception.
    const std::unique_ptr<CXmlParse> reader(new (std::nothrow) CXmlParse);
    if (!reader) return log_.Fail(kApiErrResource, wording.noReader);

    if (fromResource) {
        const Status status = reader->InitFromResource(kDefaultTreeResource);
        log_.Write(wording.treeFromResource, status);
        // A tolerant class passes this point even after a failure, but without a document it still
        // ends in kApiErrNotReady below.
        if (!class_.toleratesMissingTree) PIXTUNE_TRY(status);
    } else {
        const Status status = reader->Init(path);
        log_.Write(wording.treeFromFile, path, status);
        PIXTUNE_TRY(status);
    }
    if (!reader->HasDocument()) return kApiErrNotReady;

    ParamNameList keys;
    PIXTUNE_TRY(reader->GetCategoryList(operation_.category, keys));
    // Items are stored one by one, so a failure halfway leaves the earlier ones in params_.
    for (const std::string& key : keys) {
        ParamItem item;
        PIXTUNE_TRY(reader->GetValueFromXml(operation_.category, key.c_str(), item));
        // The version comes from the code, whatever the tree says.
        if (key == kVersionKey) item.value.stInteger.nCurValue = class_.version;
        PIXTUNE_TRY(params_.Put(std::move(item)));
    }
    return kOk;
}

Status CISP_Base::GetValue(const char* key, void* value, uint32_t size) const {
    if (IsNullOrEmpty(key) || value == nullptr) {
        return log_.Fail(kApiErrArgument, class_.wording.badGetValue);
    }
    const ParamItem* const item = params_.Find(key);
    if (item == nullptr) return kApiErrArgument;
    // A larger buffer is accepted, but only the bytes of the value's own block are written.
    if (size < ViewSize(item->type)) return kApiErrBufferSize;
    std::memcpy(value, &item->value, ViewSize(item->type));
    return kOk;
}

Status CISP_Base::SetValue(const char* key, const void* value, uint32_t size) {
    const ModuleWording& wording = class_.wording;
    if (IsNullOrEmpty(key) || value == nullptr) {
        return log_.Fail(kApiErrArgument, wording.badSetValue);
    }
    ParamItem* const item = params_.Find(key);
    if (item == nullptr) return kApiErrArgument;
    // The version can be read but not set.
    if (item->key == kVersionKey) return kApiErrUnsupported;

    if (item->type == ParamType::kString) return SetText(*item, static_cast<const char*>(value));
    if (item->type == ParamType::kIntegerArray || item->type == ParamType::kFloatArray) {
        if (size < ViewSize(item->type)) return kApiErrArgument;
        std::memcpy(&item->value, value, ViewSize(item->type));
        return Stored(*item, item->type == ParamType::kFloatArray ? wording.floatArraySet
                                                                  : wording.integerArraySet);
    }

    // The bits are carried over unconverted: a float of 1.5 travels as 0x3FC00000 and is stored as
    // that word. This relies on the current value lying at the same place in the integer and the
    // float block.
    int32_t word = 0;  // a number of either kind
    std::memcpy(&word, value, sizeof(word));
    if (item->key == kThreadNumKey) return SetThreadNum(*item, word);
    item->value.stInteger.nCurValue = word;
    return Stored(*item, item->type == ParamType::kFloat ? wording.floatSet : wording.integerSet);
}

Status CISP_Base::SetThreadNum(ParamItem& item, int32_t threadNum) {
    // The same number still restarts when there is no instance. As the number is stored before the
    // restart, a host can repeat a failed call with the same value.
    if (threadNum == item.Int() && HasInstance()) return kOk;
    item.value.stInteger.nCurValue = threadNum;
    const Status status = RestartInstance(threadNum);
    log_.Write(class_.wording.threadNumSet, kThreadNumKey, threadNum, status);
    return status;
}

Status CISP_Base::SetText(ParamItem& item, const char* text) {
    const size_t length = strnlen(text, ZT_ISP_MAX_TEXT);
    // A text that fills the whole field is refused, as it would leave no room for the null
    // character. The clearing of the block below supplies that character.
    if (length == ZT_ISP_MAX_TEXT) return kApiErrArgument;
    // Loading comes before storing, so a file that fails to load leaves the old text in place.
    const std::optional<Status> loaded = LoadOnSet(item.key, text);
    PIXTUNE_TRY(loaded.value_or(kOk));

    item.value.stString = {};
    std::memcpy(item.value.stString.szCurValue, text, length);
    return loaded ? kOk : Stored(item, class_.wording.textSet);
}

Status CISP_Base::Stored(const ParamItem& item, const Message& message) const {
    log_.Write(message, item.key.c_str(), item.ForLog(), kOk);
    return kOk;
}

Status CISP_Base::Process(uint32_t enPrcType, void* record) {
    const Status status = RunWrapper(enPrcType, record);
    const Message& message =
        status == kOk ? class_.wording.processDone : class_.wording.processFailed;
    log_.Write(message, operation_.enISPType, enPrcType, status);
    return status;
}

// Takes the first route that matches both the operation's type and the process type.
Status CISP_Base::RunWrapper(uint32_t enPrcType, void* record) {
    for (const Route& route : class_.routes) {
        if (route.enISPType == operation_.enISPType && route.enPrcType == enPrcType) {
            return route.wrapper(*this, record);
        }
    }
    return log_.Fail(kApiErrUnsupported, class_.wording.unsupportedProcess, enPrcType);
}

Status CISP_Base::GetNeedSize(uint32_t pixelType, uint32_t width, uint32_t height,
                              uint32_t* need) const {
    // A null `need` counts as a question not asked and gives kOk.
    return need == nullptr ? kOk : NarrowSize(GetNominalSize(pixelType, width, height), need);
}

Status CISP_Base::SetAlgoConfigParam() {
    for (const ParamItem& item : params_) {
        // Index 0 marks an item that is not meant for the library. The first refusal ends the
        // loop, with the earlier items already sent.
        if (item.AlgorithmIndex != 0) PIXTUNE_TRY(SetAlgoConfigItem(item));
    }
    return kOk;
}

Status CISP_Base::SetAlgoConfigItem(const ParamItem& item) {
    // An item with an index that is not integral is refused, which also fails the
    // SetAlgoConfigParam call that met it.
    if (item.AlgorithmIndex == 0 || !item.IsIntegral()) return kApiErrUnsupported;
    return SetAlgoConfig(item.AlgorithmIndex, item.Int());
}

Status CISP_Base::SetAlgoConfig(uint32_t nParamIndex, int32_t nValue) {
    if (!HasInstance()) return kApiErrNotReady;
    const Status status = SendKey({nParamIndex, nValue});
    log_.Write(status == kOk ? class_.wording.keySent : class_.wording.keyRefused, nParamIndex,
               nValue, status);
    return status;
}

}  // namespace pixtune
