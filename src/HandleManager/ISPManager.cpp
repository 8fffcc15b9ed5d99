/*
 * Keeps the process-wide list of live handles and gives out their locks. NewHandle enters a handle
 * in a node. LockHandle turns a host's pointer into a held lock by searching that list, and
 * FreeHandle empties the node again. The list is touched only under the manager lock, while each
 * node's own lock covers the work done on its handle.
 */
#include "HandleManager/ISPManager.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

namespace pixtune {
namespace {

std::mutex managerLock;  // guards the creation of the manager, and its list
// Atomic because GetExisting reads it without taking the manager lock.
std::atomic<CISPManager*> theManager = nullptr;

}  // namespace

CISPManager* CISPManager::GetInstance() {
    const std::lock_guard guard(managerLock);
    if (theManager == nullptr) theManager = new (std::nothrow) CISPManager;
    return theManager;
}

CISPManager* CISPManager::GetExisting() {
    return theManager;
}

CISPHandle* CISPManager::NewHandle() try {
    auto handle = std::make_unique<CISPHandle>();
    const std::lock_guard guard(managerLock);
    // The handle is still owned here, so if the list cannot grow, it is freed and the caller gets
    // null.
    AddHandle(handle.get());
    return handle.release();
} catch (const std::bad_alloc&) {
    return nullptr;
}

void CISPManager::FreeHandle(CISPHandle* handle) {
    const std::lock_guard guard(managerLock);
    // The lock that the caller holds lies in the node, not in the handle, so it can still be
    // unlocked after the delete.
    RemoveHandle(handle);
    handle->Deinit();
    delete handle;
}

// The manager lock must not be held while waiting here: FreeHandle takes it with the handle's lock
// already held, and the two threads would block each other for good. The pointer is only compared,
// so a dead one does no harm.
std::unique_lock<std::mutex> CISPManager::LockHandle(const void* handle) {
    std::mutex* const lock = FindLockByHandle(handle);
    if (lock == nullptr) return {};
    std::unique_lock held(*lock);
    // While we waited, the handle may have been destroyed and its node given to another.
    if (FindHandleByLock(lock) != handle) return {};
    return held;
}

void CISPManager::AddHandle(CISPHandle* handle) {
    const auto unused = std::find_if(nodes_.begin(), nodes_.end(), [](const HandleNode& node) {
        return node.pHandle == nullptr;
    });
    (unused != nodes_.end() ? *unused : nodes_.emplace_back()).pHandle = handle;
}

void CISPManager::RemoveHandle(const CISPHandle* handle) {
    for (HandleNode& node : nodes_) {
        if (node.pHandle == handle) node.pHandle = nullptr;
    }
}

std::mutex* CISPManager::FindLockByHandle(const void* handle) {
    if (handle == nullptr) return nullptr;  // it would match a free node
    const std::lock_guard guard(managerLock);
    for (HandleNode& node : nodes_) {
        if (node.pHandle == handle) return &node.lock;
    }
    return nullptr;
}

const CISPHandle* CISPManager::FindHandleByLock(const std::mutex* lock) {
    const std::lock_guard guard(managerLock);
    for (const HandleNode& node : nodes_) {
        if (&node.lock == lock) return node.pHandle;
    }
    return nullptr;
}

}  // namespace pixtune
