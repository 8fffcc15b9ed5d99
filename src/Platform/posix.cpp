/*
 * Serves the platform interface with POSIX calls and some Linux ones, such as /proc and per-thread
 * niceness. The folders derive from environment variables, with the account's home as the last
 * resort, and StateFolder is the shared root for cameras, logs and settings. INI files, which have
 * no system reader here, are parsed by hand. A thread lives in a heap record that StartThread
 * creates, WaitThread joins and CloseThreadHandle frees, in that order.
 */
#include <pthread.h>
#include <pwd.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "Platform/Platform.h"

namespace pixtune::platform {
namespace {

// There are no module resources here, so the build compiles the one that we have in.
constexpr uint32_t kDefaultTreeId = 123;
// The included file supplies the initialiser itself, so the array takes its length from it.
constexpr char kDefaultTree[] = {
#include "DefaultTree.inc"
};

std::string Environment(const char* name) {
    const char* const value = std::getenv(name);
    // A string cannot be built from null, so an unset variable reads the same as an empty one.
    return value == nullptr ? "" : value;
}

std::string UserHome() {
    if (std::string home = Environment("HOME"); !home.empty()) return home;
    passwd entry{};
    passwd* found = nullptr;
    char texts[4096];
    getpwuid_r(geteuid(), &entry, texts, sizeof(texts), &found);
    // pw_dir points into texts, so it must be copied into the returned string before this function
    // ends.
    return found == nullptr ? "" : found->pw_dir;
}

std::string StateFolder() {
    if (std::string folder = Environment("PIXTUNE_HOME"); !folder.empty()) return folder;
    if (const std::string state = Environment("XDG_STATE_HOME"); !state.empty()) {
        return JoinPath(state, "pixtune");
    }
    return JoinPath(UserHome(), ".local/state/pixtune");
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // For " key\r\n", first is 1 and the last non-blank is at 3, so 3 characters are kept.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    // The views need not end in a zero, so the lengths are compared first and then bound the
    // comparison. Case is ignored, as Windows does for INI names.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    return std::string(folder).append(folder.empty() ? "" : "/").append(name);
}

std::string CameraRoot() {
    return JoinPath(StateFolder(), "Tunebench");
}

std::string LogRoot() {
    return StateFolder();
}

std::string FallbackLogRoot() {
    const std::string temporary = Environment("TMPDIR");
    std::string folder =
        JoinPath(temporary.empty() ? P_tmpdir : temporary, "pixtune-" + std::to_string(geteuid()));
    // The result is ignored because the folder may remain from an earlier run. The test below
    // decides whether it can be used, however it came to be.
    mkdir(folder.c_str(), S_IRWXU);

    // Anyone can create names in the temporary folder: use ours only if it is really ours.
    struct stat status {};
    // lstat does not follow a symbolic link, so a link planted under this name fails the directory
    // test.
    const bool isPrivate = lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
                           status.st_uid == geteuid() &&
                           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    return isPrivate ? folder : "";
}

std::string SettingsRoot() {
    return StateFolder();
}

bool IsPathTooLong(FilePath /*path*/) {
    return false;
}

int AccessError(FilePath path) {
    return access(path.text, F_OK) == 0 ? 0 : errno;
}

File OpenFile(FilePath path, const char* mode) {
    char notInherited[8];  // the host's child processes have no use for our files
    // Turns "rb" into "rbe", where e asks for close-on-exec. The buffer has room for modes of up
    // to six characters.
    std::snprintf(notInherited, sizeof(notInherited), "%se", mode);
    return File(std::fopen(path.text, notInherited));
}

int64_t FileLength(std::FILE* file) {
    if (fseeko(file, 0, SEEK_END) != 0) return -1;
    const int64_t length = ftello(file);
    std::rewind(file);
    return length;
}

bool MakeFolder(const std::string& path) {
    return AccessError({path.c_str()}) == 0 ||
           mkdir(path.c_str(), S_IRWXU | S_IRWXG | S_IRWXO) == 0;
}

// Reads line by line and returns the first match. Given "[LOG]" and then "Level = 3", a search for
// "log" and "level" yields "3". A file that cannot be opened ends the loop at once and gives an
// empty string.
std::string ReadSetting(const std::string& path, const char* section, const char* key) {
    const File file = OpenFile({path.c_str()}, "r");
    bool inSection = false;
    for (char text[LINE_MAX]; file && std::fgets(text, sizeof(text), file.get()) != nullptr;) {
        const std::string_view line = Trim(text);
        const size_t equals = line.find('=');
        if (line.starts_with('[')) {
            // "[LOG]" has its bracket at 4, so 3 characters are taken from position 1. Without a
            // closing bracket the count is huge, and substr stops at the end of the line.
            inSection = SameName(Trim(line.substr(1, line.find(']') - 1)), section);
        } else if (inSection && equals != std::string_view::npos &&
                   SameName(Trim(line.substr(0, equals)), key)) {
            return std::string(Trim(line.substr(equals + 1)));
        }
    }
    return "";
}

std::span<const char> FindXmlResource(uint32_t id) {
    return id == kDefaultTreeId ? kDefaultTree : std::span<const char>();
}

std::string Utf8ToAnsi(const char* text) {
    return text;
}

LocalTime GetLocalTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // The system counts years from 1900 and months from 0.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_nsec / 1'000'000)};
}

double GetTimeMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(now).count();
}

std::string HostExecutablePath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    // readlink writes no terminating zero, so the string is built from the returned length.
    return length < 0 ? "" : std::string(path, length);
}

uint32_t HostProcessId() {
    return getpid();
}

struct Thread {
    ThreadPriority priority;
    void (*function)(void*);
    void* argument;
    pthread_t id;
};

Thread* StartThread(ThreadPriority priority, void (*function)(void*), void* argument) {
    const auto run = [](void* started) -> void* {
        const auto& thread = *static_cast<const Thread*>(started);
        constexpr int kNicenessPerStep = 5;
        // kLowest gives 2 steps and niceness 10, kNormal gives 0, and kHighest gives -2 steps and
        // -10. A negative value usually needs privileges; a refusal is ignored and the thread runs
        // on.
        const int stepsBelowNormal =
            static_cast<int>(ThreadPriority::kNormal) - static_cast<int>(thread.priority);
        // On Linux a thread id here changes that thread alone, which is why the new thread sets
        // its own niceness.
        setpriority(PRIO_PROCESS, gettid(), kNicenessPerStep * stepsBelowNormal);
        thread.function(thread.argument);
        return nullptr;
    };
    std::unique_ptr<Thread> thread(new (std::nothrow) Thread{priority, function, argument});
    // The new thread may run before id has been stored, so run must not read that field. If the
    // start fails, the unique_ptr frees the record.
    if (!thread || pthread_create(&thread->id, nullptr, run, thread.get()) != 0) return nullptr;
    return thread.release();
}

void WaitThread(Thread* thread) {
    pthread_join(thread->id, nullptr);
}

// Call this only after WaitThread, because the thread reads this record and the join needs its id.
void CloseThreadHandle(Thread* thread) {
    delete thread;
}

void SleepMs(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace pixtune::platform
