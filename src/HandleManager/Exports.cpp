// The six functions that a host can call. No exception leaves them.
#include <Pixtune.h>

#include <exception>

#include "HandleManager/ISPManager.h"

namespace pixtune {
namespace {

// The standard containers report a lack of memory by throwing; nothing else here throws.
template <class Work>
Status Guarded(Work work) noexcept {
    try {
        return work();
    } catch (const std::exception&) {
        return kApiErrResource;
    }
}

// Runs work(handle) under the handle's lock, if it is live.
template <class Work>
uint32_t WithHandle(void* handle, Work work) noexcept {
    return static_cast<uint32_t>(Guarded([&] {
        CISPManager* const manager = CISPManager::GetExisting();
        if (manager == nullptr) return kApiErrHandle;
        const std::unique_lock lock = manager->LockHandle(handle);
        return lock ? work(*static_cast<CISPHandle*>(handle)) : kApiErrHandle;
    }));
}

template <class Work>
uint32_t WithModule(void* handle, Work work) noexcept {
    return WithHandle(handle, [&](CISPHandle& live) {
        CISP_Base* const module = live.SingleModule();
        return module == nullptr ? kApiErrNotReady : work(*module);
    });
}

// The slow part comes first, so that other handles do not wait for it under the manager lock.
Status Destroy(CISPHandle& handle) {
    handle.Deinit();
    CISPManager::GetExisting()->FreeHandle(&handle);
    return kOk;
}

}  // namespace
}  // namespace pixtune

using namespace pixtune;

uint32_t ZT_ISP_GetVersion() {
    return ZT_ISP_VERSION;
}

uint32_t ZT_ISP_CreateHandle(void** pHandle, const char* strCameraID, uint32_t enISPType,
                             const ZT_ISP_IMAGE_INFO* pstImageInfo) {
    if (pHandle == nullptr) return ZT_ISP_E_ARGUMENT;
    CISPManager* const manager = CISPManager::GetInstance();
    if (manager == nullptr) return ZT_ISP_E_RESOURCE;
    return WithHandle(manager->NewHandle(), [&](CISPHandle& handle) {
        const Status status =
            Guarded([&] { return handle.Init(strCameraID, enISPType, pstImageInfo); });
        if (status == kOk) {
            *pHandle = &handle;
        } else {
            static_cast<void>(Destroy(handle));
        }
        return status;
    });
}

uint32_t ZT_ISP_GetValue(void* handle, const char* strKey, void* pValue, uint32_t nSize) {
    return WithModule(handle,
                      [&](CISP_Base& module) { return module.GetValue(strKey, pValue, nSize); });
}

uint32_t ZT_ISP_SetValue(void* handle, const char* strKey, const void* pValue, uint32_t nSize) {
    return WithModule(handle,
                      [&](CISP_Base& module) { return module.SetValue(strKey, pValue, nSize); });
}

uint32_t ZT_ISP_Process(void* handle, uint32_t enPrcType, void* pstParam, uint32_t /*nSize*/) {
    return WithHandle(handle, [&](CISPHandle& live) { return live.Process(enPrcType, pstParam); });
}

uint32_t ZT_ISP_DestroyHandle(void* handle) {
    return WithHandle(handle, Destroy);
}
