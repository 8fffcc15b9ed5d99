// All that the front end needs of the operating system. posix.cpp and windows.cpp stand behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace pixtune::platform {

// ---- Folders ----

// "folder\name" or "folder/name"; just the name when the folder is empty.
std::string JoinPath(std::string_view folder, std::string_view name);

// Holds one folder for each camera.
std::string CameraRoot();

// The log folder lies in the first of these, or in the second when that cannot be written.
// Either is empty when there is none.
std::string LogRoot();
std::string FallbackLogRoot();

// Holds the log folder in which the log settings are looked for.
std::string SettingsRoot();

// ---- Files ----

// Hosts pass paths in the system's narrow encoding or in UTF-8. On POSIX the two are the same.
struct FilePath {
    const char* text;
    bool isUtf8 = false;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool IsPathTooLong(FilePath path);

// 0 when the file or folder exists, else the system's error number.
int AccessError(FilePath path);

File OpenFile(FilePath path, const char* mode);

// The length of an open file, which is left at its start; negative when it has none.
int64_t FileLength(std::FILE* file);

// Whether the folder exists afterwards. Its parent must exist.
bool MakeFolder(const std::string& path);

// The text of `key` in `section` of an INI file; empty when there is none.
std::string ReadSetting(const std::string& path, const char* section, const char* key);

// The bytes of the embedded resource of type "XML" with this id; empty when there is none.
std::span<const char> FindXmlResource(uint32_t id);

// ---- Text, time and the host ----

std::string Utf8ToAnsi(const char* text);

struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};
LocalTime GetLocalTimeNow();

// Milliseconds on a steady clock.
double GetTimeMs();

std::string HostExecutablePath();
uint32_t HostProcessId();

// ---- Threads ----

enum class ThreadPriority { kLowest, kBelowNormal, kNormal, kAboveNormal, kHighest };

struct Thread;

// Null when the thread cannot start. A refused priority is no error.
Thread* StartThread(ThreadPriority priority, void (*function)(void*), void* argument);
void WaitThread(Thread* thread);
void CloseThreadHandle(Thread* thread);

void SleepMs(int milliseconds);

}  // namespace pixtune::platform
