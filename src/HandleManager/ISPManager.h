// Knows every live handle and gives each a lock, so that calls on one handle take turns and a call
// with a destroyed handle is refused without touching freed memory.
//
// Lock order: a handle's lock, then the manager lock, then the log lock.
#pragma once

#include <list>
#include <mutex>

#include "HandleManager/ISPHandle.h"

namespace pixtune {

class CISPManager {
public:
    // The manager is never destroyed, so a host may exit with live handles. Null without memory.
    static CISPManager* GetInstance();

    // Null until the first handle is asked for.
    static CISPManager* GetExisting();

    // A registered handle that still needs its Init; null without memory.
    CISPHandle* NewHandle();

    // Unregisters, deinitialises and frees a handle whose lock the caller holds.
    void FreeHandle(CISPHandle* handle);

    // Waits for the handle's lock. The result owns nothing when the handle is not live.
    std::unique_lock<std::mutex> LockHandle(const void* handle);

private:
    // Nodes are reused and never freed: a thread may still be waiting on a dead handle's lock.
    struct HandleNode {
        CISPHandle* pHandle = nullptr;  // null when the node is free
        std::mutex lock;
    };

    // The manager lock is held around these two.
    void AddHandle(CISPHandle* handle);
    void RemoveHandle(const CISPHandle* handle);

    std::mutex* FindLockByHandle(const void* handle);
    const CISPHandle* FindHandleByLock(const std::mutex* lock);

    std::list<HandleNode> nodes_;
};

}  // namespace pixtune
