// The base of the six modules. A module stands between the host and one algorithm library: it
// holds the parameters, checks the host's records and fills the library's.
//
// The handle's lock serialises all calls on a module, so a module needs no lock of its own.
#pragma once

#include <Pixtune.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "Tools/Log.h"
#include "Tunecore/Operation.h"
#include "Tunecore/ParamTable.h"
#include "Tunecore/Wording.h"
#include "runtime/config.h"

namespace pixtune {

// Which wrapper serves a process type on a module of some ISP type.
struct Route {
    uint32_t enISPType;
    uint32_t enPrcType;
    Status (*wrapper)(CISP_Base& module, void* record);
};

// All that is constant about a module class.
struct ModuleClass {
    const char* source;  // its name in the log
    int32_t version;     // of its library
    std::span<const Route> routes;
    ModuleWording wording;
    bool toleratesMissingTree = false;  // then a lost default tree shows as kApiErrNotReady
};

class CISP_Base {
public:
    CISP_Base(const CISP_Base&) = delete;
    CISP_Base& operator=(const CISP_Base&) = delete;
    virtual ~CISP_Base() = default;

    // Reads the parameters from a camera's file, or from the default tree when `configFile` is null
    // or empty, and sets the library up. After a failure the module is good only for destruction.
    Status Init(const ZT_ISP_IMAGE_INFO& imageInfo, const char* configFile);

    Status GetValue(const char* key, void* value, uint32_t size) const;
    Status SetValue(const char* key, const void* value, uint32_t size);
    Status Process(uint32_t enPrcType, void* record);

    // The bytes that the output of such an image takes. By default, those of the image itself.
    virtual Status GetNeedSize(uint32_t pixelType, uint32_t width, uint32_t height,
                               uint32_t* need) const;

    // Reads the operation's category into the table, over what it holds.
    Status UpdateParamList(const char* path, bool fromResource);

protected:
    CISP_Base(const Operation& operation, const ModuleClass& moduleClass)
        : operation_(operation), log_{moduleClass.source}, class_(moduleClass) {}

    // A wrapper as a Route holds it: Wrapper<&CISP_CFA::CFAProcess>. The record may be null.
    template <auto Method>
    static Status Wrapper(CISP_Base& module, void* record) {
        return Call(Method, module, record);
    }

    // ---- What a module supplies ----

    [[nodiscard]] virtual bool HasInstance() const = 0;

    // One configuration call of the library, unlogged. Without an instance the library refuses it.
    virtual Status SendKey(const KRAISP_CONFIG_PARAM& param) = 0;

    // The last step of Init, and the answer to a new "ThreadNum". Nothing, for a library that is
    // set up frame by frame.
    virtual Status StartInstance(const ZT_ISP_IMAGE_INFO& /*imageInfo*/, int32_t /*threadNum*/) {
        return kOk;
    }
    virtual Status RestartInstance(int32_t /*threadNum*/) { return kOk; }

    // For a key whose file is loaded as soon as it is set, the status of loading it; the path
    // becomes the key's text only on success. Nothing for any other key.
    virtual std::optional<Status> LoadOnSet(std::string_view /*key*/, const char* /*path*/) {
        return std::nullopt;
    }

    // ---- Sending parameters to the library, before each call that depends on them ----

    // Every item that has an AlgorithmIndex, in order, up to the first failure.
    Status SetAlgoConfigParam();
    Status SetAlgoConfigItem(const ParamItem& item);
    Status SetAlgoConfig(uint32_t nParamIndex, int32_t nValue);

    const Operation& operation_;
    const Log log_;
    ParamTable params_;

private:
    template <class Module, class Record>
    static Status Call(Status (Module::*method)(Record*), CISP_Base& module, void* record) {
        return (static_cast<Module&>(module).*method)(static_cast<Record*>(record));
    }

    Status SetThreadNum(ParamItem& item, int32_t threadNum);
    Status SetText(ParamItem& item, const char* text);
    Status Stored(const ParamItem& item, const Message& message) const;
    Status RunWrapper(uint32_t enPrcType, void* record);

    const ModuleClass& class_;
};

}  // namespace pixtune
