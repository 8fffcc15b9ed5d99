/*
 * Owns the process's logger behind a reference count, and hands lines from the threads that log to
 * one writer thread. WriteLog builds a line on the caller's stack and pushes it to the ring;
 * LogThreadProc pops it and writes it to the file. logLock covers start, stop and WriteLog, so
 * callers take turns as the ring's single producer, while the writer does not take it. The last
 * DeinitLog lets the writer drain the ring before the logger goes away.
 */
#include "Tools/Logger.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

#include "Platform/Platform.h"
#include "Tools/LogFile.h"
#include "Tools/LogRing.h"
#include "Tools/Text.h"
#include "runtime/arithmetic.h"

namespace pixtune {
namespace {

constexpr size_t kMaxRootLength = 255;
constexpr size_t kHeaderCapacity = 512;
constexpr size_t kEndingCapacity = 256;
constexpr int32_t kMaxLogLevel = 3;
constexpr int32_t kWriterLevel = 4;  // lines above it are not written
constexpr int kPollMs = 5;

class CLogger {
public:
    CLogger() = default;
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;
    ~CLogger() { StopLogger(); }

    Status StartLogger(const std::string& root) {
        // The name is copied into the string before the temporary path that it points into is
        // gone.
        processName_ = FileNameOf(platform::HostExecutablePath().c_str());
        PIXTUNE_TRY(file_.Open(root));
        // Set before the thread starts, since a writer that finds it false drains the ring once
        // and exits.
        running_ = true;
        writer_ = platform::StartThread(platform::ThreadPriority::kHighest, LogThreadProc, this);
        return writer_ == nullptr ? kApiErrResource : kOk;
    }

    Status EnqueueLog(int32_t level, std::string_view line) { return ring_.Push(level, line); }

    // Returns the length written.
    size_t FormatHeader(std::span<char> out, int32_t level, const char* source, int32_t line,
                        const char* device) const {
        const char* const word = level == kLogError     ? "Error"
                                 : level == kLogWarning ? "Warning"
                                                        : "Info";
        const platform::LocalTime now = platform::GetLocalTimeNow();
        const int length = std::snprintf(
            out.data(), out.size(),
            "%-7s %d-%02d-%02d %02d:%02d:%02d:%04d  DevID:%s  Source-Line:%s(%s-L%04d)  "
            "ProcessName:%s(%d)     Description:",
            word, now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond,
            device, "Pixtune.dll", FileNameOf(source), line, processName_.c_str(), processId_);
        // snprintf returns the length it wanted, or a negative number on an error. With 512 bytes
        // of room and 600 wanted, this gives 511, the characters before the NUL.
        return std::min<size_t>(std::max(length, 0), out.size() - 1);
    }

private:
    // Joins the writer before the ring and the file that it uses are destroyed. After a failed
    // start there may be no thread to wait for.
    void StopLogger() {
        running_ = false;
        if (writer_ == nullptr) return;
        platform::WaitThread(writer_);
        platform::CloseThreadHandle(writer_);
    }

    static void LogThreadProc(void* argument) {
        CLogger& logger = *static_cast<CLogger*>(argument);
        for (;;) {
            const bool stopping = !logger.running_;  // read first: no line is queued after it falls
            // A slot is popped after its line is written, because Push may reuse it from then on.
            for (const CLogSlot* slot; (slot = logger.ring_.Front()) != nullptr;
                 logger.ring_.Pop()) {
                if (slot->level <= kWriterLevel) {
                    logger.file_.Write({slot->text.data(), slot->length});
                }
            }
            if (stopping) return;
            platform::SleepMs(kPollMs);
        }
    }

    CLogRing ring_;
    LogFile file_;
    std::atomic<bool> running_ = false;
    platform::Thread* writer_ = nullptr;
    std::string processName_;
    int processId_ = static_cast<int>(platform::HostProcessId());
};

// None of these has a destructor, so a host may exit while the writer runs, or log while it exits.
std::mutex logLock;  // the innermost lock of the front end; guards the two below
CLogger* theLogger = nullptr;
int32_t references = 0;
std::atomic<int32_t> logLevel = 0;

int32_t ReadLogLevel() {
    const std::string folder = platform::JoinPath(platform::SettingsRoot(), kLogFolderName);
    const std::string text = platform::ReadSetting(platform::JoinPath(folder, "LogServer.ini"),
                                                   "Level", "LogDebugLevel");
    // Text without a number reads as 0, and a level outside 0 to 3 also becomes 0.
    const long level = std::strtol(text.c_str(), nullptr, 10);
    return InRange(level, 0, kMaxLogLevel) ? static_cast<int32_t>(level) : 0;
}

Status StartTheLogger() try {
    const std::string root = platform::LogRoot();
    if (root.empty() || root.size() > kMaxRootLength) return kApiErrResource;
    auto logger = std::make_unique<CLogger>();
    PIXTUNE_TRY(logger->StartLogger(root));
    logLevel = ReadLogLevel();
    // Published last, so a failure on the way destroys the logger and leaves theLogger null.
    theLogger = logger.release();
    return kOk;
} catch (const std::bad_alloc&) {
    return kApiErrResource;
}

}  // namespace

Status InitLog() {
    const std::lock_guard lock(logLock);
    if (theLogger == nullptr) PIXTUNE_TRY(StartTheLogger());
    ++references;
    return kOk;
}

void DeinitLog() {
    const std::lock_guard lock(logLock);
    if (references == 0 || --references > 0) return;
    // Waits for the writer with logLock held, which keeps new lines out while the ring drains.
    delete theLogger;
    theLogger = nullptr;
    logLevel = 0;
}

int32_t GetLogLevel() {
    return logLevel.load(std::memory_order_relaxed);
}

void WriteLog(int32_t level, const char* source, int32_t line, const char* device,
              const char* solution, const char* format, std::span<const LogArg> args) {
    const std::lock_guard lock(logLock);
    if (theLogger == nullptr || source == nullptr) return;

    std::array<char, kEndingCapacity> ending;
    const LogArg solutionArg(solution);
    const size_t endingLength = FormatLogText(ending, "     Solution:%s", {&solutionArg, 1});

    std::array<char, kLogLineCapacity - 1> text;
    // The ending is formatted first so that its length can be set aside. With a two-character line
    // break as the solution it takes 16 characters, which leaves 1007 of the 1023 for header and
    // message. Even a full ending of 256 leaves 767, more than the header's 512.
    const std::span<char> body = std::span(text).first(text.size() - endingLength);
    size_t length =
        theLogger->FormatHeader(body.first(kHeaderCapacity), level, source, line, device);
    length += FormatLogText(body.subspan(length), format, args);
    std::copy_n(ending.begin(), endingLength, text.begin() + length);
    static_cast<void>(theLogger->EnqueueLog(level, {text.data(), length + endingLength}));
}

}  // namespace pixtune
