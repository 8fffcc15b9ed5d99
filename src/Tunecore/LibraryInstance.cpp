/*
 * Builds and tears down a library instance together with the thread pool it works in. Start and
 * Restart both go through Create, which starts the pool first, because the builder's request
 * carries the pool and its worker count. The builder then states its memory needs, the table is
 * allocated, and the instance is created in it. Destroy undoes this in reverse.
 */
#include "Tunecore/LibraryInstance.h"

#include <tuple>
#include <utility>

namespace pixtune {

Status CreateThreadHandle(int32_t& threadNum, THREADPOOL_HANDLE*& pool, HeapBlock& memory) {
    int32_t size = 0;
    int32_t alignment = 0;
    PIXTUNE_TRY(THREADPOOL_GetMemSize(threadNum, &size, &alignment));
    HeapBlock block;
    PIXTUNE_TRY(block.Allocate(size));
    PIXTUNE_TRY(THREADPOOL_Create(threadNum, block.Data(), size, alignment, &pool));
    memory = std::move(block);
    // Replaces the request with the pool's real count: asked for 0, a pool of 8 workers gives 8.
    return THREADPOOL_GetThreadNum(pool, &threadNum);
}

LibraryInstance::~LibraryInstance() {
    Destroy();
    log_.Write(wording_.deinitEnded);
}

// Does not release an earlier instance, as Restart does, so it is meant for an empty object.
Status LibraryInstance::Start(Builder& builder, KRAISP_SIZE maxSize, int32_t threadNum) {
    maxSize_ = maxSize;
    threadNum_ = threadNum;
    const Status status = Create(builder);
    if (status == kOk) Report(wording_.initSucceeded, status, threadNum_);
    Report(wording_.initEnded, status, threadNum_);
    return status;
}

Status LibraryInstance::Restart(Builder& builder, int32_t threadNum) {
    // The old instance goes first, so a failed restart leaves none. The size is still the one
    // given to Start.
    Destroy();
    threadNum_ = threadNum;
    return Create(builder);
}

Status LibraryInstance::Create(Builder& builder) {
    // A copy, so that threadNum_ keeps the count asked for, which all messages but poolStarted
    // print.
    int32_t workers = threadNum_;
    PIXTUNE_TRY(Check(CreateThreadHandle(workers, pool_, poolMemory_), wording_.poolFailed));
    Report(wording_.poolStarted, kOk, workers);

    const Status status = CreateInPool(builder, workers);
    if (status == kOk) {
        Report(wording_.created, status, threadNum_);
    } else {
        Destroy();
    }
    return status;
}

Status LibraryInstance::CreateInPool(Builder& builder, int32_t workers) {
    const InstanceBase request{.nWidth = maxSize_.nWidth,
                               .nHeight = maxSize_.nHeight,
                               .nModuEnable = operation_.nModuEnable,
                               .nThreadNum = workers,
                               .pThreadPool = pool_};
    // Each failure is reported before Create calls Destroy, while memTab_ still holds the sizes a
    // message may print.
    PIXTUNE_TRY(Check(builder.GetMemSize(request, memTab_), wording_.sizeQueryFailed));
    PIXTUNE_TRY(Check(AllocMemTabV3(memTab_), wording_.allocationFailed));
    return Check(builder.Create(request, memTab_, handle_), wording_.createFailed);
}

void LibraryInstance::Destroy() {
    // The instance was given the pool, so it ends before the pool does. The pool's block is
    // dropped only after the pool has ended, since the pool lies in it.
    if (ALG_Destroy(handle_) == kOk) log_.Write(wording_.destroyed);
    handle_ = nullptr;
    FreeMemTabV3(memTab_);
    memTab_ = {};
    if (THREADPOOL_Destroy(pool_) == kOk) poolMemory_ = {};
    pool_ = nullptr;
    log_.Write(wording_.destroyEnded);
}

Status LibraryInstance::Check(Status status, const InstanceMessage& failure) const {
    if (status != kOk) Report(failure, status, threadNum_);
    return status;
}

// The message's facts choose the values and their order: {kWidth, kStatus} at width 640 and status
// 0 writes 640, then 0.
void LibraryInstance::Report(const InstanceMessage& message, Status status,
                             int32_t threadNum) const {
    const auto valueOf = [&](Fact fact) -> LogArg {
        switch (fact) {
            case Fact::kISPType: return operation_.enISPType;
            case Fact::kModuEnable: return operation_.nModuEnable;
            case Fact::kWidth: return maxSize_.nWidth;
            case Fact::kHeight: return maxSize_.nHeight;
            case Fact::kThreadNum: return threadNum;
            case Fact::kContextSize: return memTab_[kPersistentEntry].nSize;
            case Fact::kStatus: break;
        }
        return status;
    };
    std::apply([&](auto... facts) { log_.Write(message.message, valueOf(facts)...); },
               message.facts);
}

}  // namespace pixtune
