/*
 * Serves the platform interface with Win32 and the C runtime. Paths marked as UTF-8 are widened
 * into a fixed buffer and go to the wide functions, while the others go to the narrow ones
 * unchanged. Settings and embedded resources come from the system's own readers. StartThread ties
 * a thread to a heap record and a reference on the library, and CloseThreadHandle gives both back
 * once WaitThread has returned.
 */
#include <windows.h>

#include <direct.h>
#include <io.h>
#include <process.h>
#include <shlobj.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "Platform/Platform.h"

namespace pixtune::platform {
namespace {

using WidePath = std::array<wchar_t, 512>;

// Leaves `wide` empty, and answers false, when the text does not fit.
bool Utf8ToWide(const char* text, WidePath& wide) {
    // The length of -1 makes the call convert the terminating zero too, so at most 511 units of
    // text fit.
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), wide.size()) != 0) return true;
    // A failed call may leave part of the text behind, and a shortened path could name some other
    // file.
    wide.fill(L'\0');
    return false;
}

WidePath Widen(const char* text) {
    // Not initialised here, because Utf8ToWide fills it with either the text or zeros.
    WidePath wide;
    Utf8ToWide(text, wide);
    return wide;
}

int NativePriority(ThreadPriority priority) {
    // Indexed by the enumerator's value, so the order must follow ThreadPriority from kLowest to
    // kHighest.
    constexpr int kPriorities[] = {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                                   THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL,
                                   THREAD_PRIORITY_HIGHEST};
    return kPriorities[static_cast<int>(priority)];
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    return std::string(folder).append(folder.empty() ? "" : "\\").append(name);
}

std::string CameraRoot() {
    return "C:\\Windows\\Temp\\Tunebench";
}

std::string LogRoot() {
    char windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(windows, sizeof(windows));
    // The call answers 0 on failure, and the size that it needs when the buffer is too small. In
    // both cases the buffer holds no usable path.
    return length == 0 || length >= sizeof(windows) ? "" : JoinPath(windows, "Temp");
}

std::string FallbackLogRoot() {
    // Carries no backslash, since JoinPath adds one: a name joined to it becomes "D:\name".
    return "D:";
}

std::string SettingsRoot() {
    char windows[MAX_PATH] = "";
    SHGetSpecialFolderPathA(nullptr, windows, CSIDL_WINDOWS, FALSE);
    return JoinPath(windows, "Temp");
}

bool IsPathTooLong(FilePath path) {
    WidePath wide;
    // Only UTF-8 paths pass through the fixed buffer, so only they can be too long for it.
    return path.isUtf8 && !Utf8ToWide(path.text, wide);
}

int AccessError(FilePath path) {
    const int result =
        path.isUtf8 ? _waccess(Widen(path.text).data(), F_OK) : _access(path.text, F_OK);
    return result == 0 ? 0 : errno;
}

File OpenFile(FilePath path, const char* mode) {
    // _wfopen wants a wide mode as well, so the mode goes through the same conversion.
    return File(path.isUtf8 ? _wfopen(Widen(path.text).data(), Widen(mode).data())
                            : std::fopen(path.text, mode));
}

int64_t FileLength(std::FILE* file) {
    // Asks the descriptor for the length, which leaves the stream's position alone.
    return _filelengthi64(_fileno(file));
}

bool MakeFolder(const std::string& path) {
    return AccessError({path.c_str()}) == 0 || _mkdir(path.c_str()) == 0;
}

std::string ReadSetting(const std::string& path, const char* section, const char* key) {
    char text[MAX_PATH];
    GetPrivateProfileStringA(section, key, "", text, sizeof(text), path.c_str());
    return text;
}

std::span<const char> FindXmlResource(uint32_t id) {
    // The resource lies in the library, not in the host's executable, so a null module handle
    // would search the wrong file. When the library is not loaded under this name, the result is
    // empty.
    const HMODULE library = GetModuleHandleA("Pixtune.dll");
    const HRSRC resource =
        library == nullptr ? nullptr : FindResourceA(library, MAKEINTRESOURCEA(id), "XML");
    const HGLOBAL loaded = resource == nullptr ? nullptr : LoadResource(library, resource);
    const void* const bytes = loaded == nullptr ? nullptr : LockResource(loaded);
    if (bytes == nullptr) return {};
    // The bytes belong to the loaded module and are not copied, so the span is good only while the
    // library stays loaded.
    return {static_cast<const char*>(bytes), SizeofResource(library, resource)};
}

std::string Utf8ToAnsi(const char* text) {
    // Both conversions run twice, first to learn the length and then to fill the string. For "abc"
    // each length is 4, with the terminating zero.
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), static_cast<int>(wide.size()));
    const auto narrow = [&](char* out, size_t capacity) {
        return WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, out, static_cast<int>(capacity),
                                   nullptr, nullptr);
    };
    std::string ansi(narrow(nullptr, 0), '\0');
    narrow(ansi.data(), ansi.size());
    // Drops the terminating zero that was counted in the length: "abc" shrinks from 4 characters
    // to 3.
    ansi.resize(std::strlen(ansi.c_str()));
    return ansi;
}

LocalTime GetLocalTimeNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
}

double GetTimeMs() {
    LARGE_INTEGER ticks;
    LARGE_INTEGER ticksPerSecond;
    QueryPerformanceCounter(&ticks);
    QueryPerformanceFrequency(&ticksPerSecond);
    // With 10,000,000 ticks per second, 25,000 ticks give 0.0025 seconds, or 2.5 ms. Dividing as
    // doubles keeps the fraction.
    return static_cast<double>(ticks.QuadPart) / static_cast<double>(ticksPerSecond.QuadPart) *
           1000.0;
}

std::string HostExecutablePath() {
    char path[MAX_PATH];
    // The length comes from the call's result, so a failure, which returns 0, gives an empty
    // string.
    return {path, GetModuleFileNameA(nullptr, path, sizeof(path))};
}

uint32_t HostProcessId() {
    return GetCurrentProcessId();
}

struct Thread {
    void (*function)(void*);
    void* argument;
    HANDLE handle;
    HMODULE library;
};

Thread* StartThread(ThreadPriority priority, void (*function)(void*), void* argument) {
    const auto run = [](void* started) {
        // The thread may run before handle and library have been stored, so only function and
        // argument, set before the start, may be read here.
        const auto& thread = *static_cast<const Thread*>(started);
        thread.function(thread.argument);
        return 0U;
    };
    std::unique_ptr<Thread> thread(new (std::nothrow) Thread{function, argument});
    if (!thread) return nullptr;
    thread->handle =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, run, thread.get(), 0, nullptr));
    if (thread->handle == nullptr) return nullptr;
    SetThreadPriority(thread->handle, NativePriority(priority));

    // Keeps the thread's code loaded, should the host free the library while handles live.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<const char*>(&StartThread), &thread->library);
    // From here on the record belongs to the caller, who must keep it until the thread has ended.
    return thread.release();
}

void WaitThread(Thread* thread) {
    WaitForSingleObject(thread->handle, INFINITE);
}

// Call this after WaitThread: closing the handle does not stop the thread, which would be left
// without its record and without the reference that keeps its code loaded.
void CloseThreadHandle(Thread* thread) {
    CloseHandle(thread->handle);
    FreeLibrary(thread->library);
    delete thread;
}

void SleepMs(int milliseconds) {
    Sleep(milliseconds);
}

}  // namespace pixtune::platform
