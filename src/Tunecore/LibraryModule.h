// A module whose library follows the memory-table protocol: all but lens shading.
#pragma once

#include <cstdint>

#include "Tunecore/ISP_Base.h"
#include "Tunecore/LibraryInstance.h"

namespace pixtune {

// A library's entry points, and what the module says about its instance.
template <class CreateParam, class Context>
struct LibraryApi {
    Status (*getMemSize)(const CreateParam*, MemTab*);
    Status (*create)(const CreateParam*, MemTab*, Context**);
    Status (*setConfig)(Context*, uint32_t type, const void* record, uint64_t size);
    Status (*process)(Context*, uint32_t type, const void* in, uint64_t inSize, void* out,
                      uint64_t outSize);
    CreateParam createParam{};  // the fields beyond size, enable mask and threads
    InstanceWording wording;
};

// The module acts as its own builder: StartInstance and RestartInstance hand *this to instance_,
// which can then reach the library through GetMemSize and Create. Private inheritance hides that
// interface from users of the module.
template <class CreateParam, class Context>
class LibraryModule : public CISP_Base, private LibraryInstance::Builder {
protected:
    using Api = LibraryApi<CreateParam, Context>;

    // api is kept by reference, so it must outlive the module, as a constant of static duration
    // does. log_ comes from the base, which is initialised before instance_ takes it.
    LibraryModule(const Operation& operation, const ModuleClass& moduleClass, const Api& api)
        : CISP_Base(operation, moduleClass), api_(api), instance_(operation, log_, api.wording) {}

    [[nodiscard]] Context* Instance() const { return static_cast<Context*>(instance_.Handle()); }

    // The library's process call.
    template <class In, class Out>
    Status Run(uint32_t type, const In& in, Out& out) {
        // The sizes come from the static types In and Out, so pass the records themselves and not
        // pointers to them.
        return api_.process(Instance(), type, &in, sizeof(in), &out, sizeof(out));
    }

    [[nodiscard]] bool HasInstance() const final { return Instance() != nullptr; }

    Status SendKey(const KRAISP_CONFIG_PARAM& param) final {
        return api_.setConfig(Instance(), kConfigKey, &param, sizeof(param));
    }

    Status StartInstance(const ZT_ISP_IMAGE_INFO& imageInfo, int32_t threadNum) final {
        const KRAISP_SIZE size{static_cast<int32_t>(imageInfo.nWidth),
                               static_cast<int32_t>(imageInfo.nHeight)};
        return instance_.Start(*this, size, threadNum);
    }

    Status RestartInstance(int32_t threadNum) override {
        return instance_.Restart(*this, threadNum);
    }

private:
    // Starts from the preset createParam, so fields that the request does not carry keep their
    // preset values. GetMemSize and Create both build their record here, so equal requests give
    // equal records for the size query and the creation.
    [[nodiscard]] CreateParam MakeCreateParam(const InstanceBase& request) const {
        CreateParam param = api_.createParam;
        param.nWidth = request.nWidth;
        param.nHeight = request.nHeight;
        param.nModuEnable = request.nModuEnable;
        param.nThreadNum = request.nThreadNum;
        param.pThreadPool = request.pThreadPool;
        return param;
    }

    Status GetMemSize(const InstanceBase& request, MemTab& table) final {
        const CreateParam param = MakeCreateParam(request);
        return api_.getMemSize(&param, &table);
    }

    Status Create(const InstanceBase& request, MemTab& table, void*& handle) final {
        const CreateParam param = MakeCreateParam(request);
        // The library writes to a typed local, and handle changes only after success. Instance()
        // later casts it back to Context*.
        Context* context = nullptr;
        PIXTUNE_TRY(api_.create(&param, &table, &context));
        handle = context;
        return kOk;
    }

    const Api& api_;
    LibraryInstance instance_;
};

}  // namespace pixtune
