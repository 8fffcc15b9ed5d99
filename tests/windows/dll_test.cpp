// A Windows host that loads Pixtune.dll by name, and checks what is particular to that platform.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "host/camera_file.h"
#include "host/handle.h"
#include "host/home.h"
#include "host/scene.h"
#include "runtime/memory_table.h"
#include "runtime/row_split.h"

namespace {

using namespace pixtune;
using host::Handle;

// Set once in main before any export is looked up. After LeaveWithALiveHandle has freed it, no
// export may be called.
HMODULE library = nullptr;
int failures = 0;

constexpr char kDefaultTree[] = {
#include "DefaultTree.inc"
};

// The caller passes the type of the function as the header declares it, so the compiler checks the
// arguments although the address is found at run time.
template <class Function>
Function* Export(const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A failed check is counted and the run goes on; main turns the count into the exit status.
void Expect(bool holds, const char* what) {
    std::printf("%s: %s\n", holds ? "ok" : "FAILED", what);
    failures += holds ? 0 : 1;
}

bool LogHas(const char* text) {
    return host::ReadLog().find(text) != std::string::npos;
}

void CheckVersion() {
    Expect(Export<decltype(ZT_ISP_GetVersion)>("ZT_ISP_GetVersion")() == 0x01010003, "version");
    // The query below returns a pointer into this block, so the block must live as long as `info`
    // is read. Each half of the file version holds two 16-bit numbers: 0x00010001 and 0x00000003
    // together read 1.1.0.3.
    std::vector<char> block(GetFileVersionInfoSizeA("Pixtune.dll", nullptr));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT size = 0;
    Expect(GetFileVersionInfoA("Pixtune.dll", 0, block.size(), block.data()) &&
               VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &size) &&
               info->dwFileVersionMS == 0x00010001 && info->dwFileVersionLS == 0x00000003,
           "version block");
}

void CheckDefaultTree() {
    const HRSRC resource = FindResourceA(library, MAKEINTRESOURCEA(123), "XML");
    const HGLOBAL loaded = resource == nullptr ? nullptr : LoadResource(library, resource);
    const char* const bytes =
        loaded == nullptr ? nullptr : static_cast<const char*>(LockResource(loaded));
    // Both views carry an explicit length, so zero bytes are compared too and no terminator is
    // needed. The null check comes first because a string view may not be built from a null
    // pointer with a size.
    Expect(bytes != nullptr && std::string_view(bytes, SizeofResource(library, resource)) ==
                                   std::string_view(kDefaultTree, sizeof(kDefaultTree)),
           "the default tree as resource XML 123");
}

int ThreadsAtHighestPriority() {
    // A thread snapshot covers the whole system whatever process is named, hence the filter on the
    // owner below. Thread32First fails unless dwSize is set.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{.dwSize = sizeof(entry)};
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId()) continue;
        const HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        // For a thread that has ended since the snapshot and cannot be opened, this gives an error
        // value, which is not counted.
        count += GetThreadPriority(thread) == THREAD_PRIORITY_HIGHEST ? 1 : 0;
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return count;
}

// The log's writer lives while handles do, above the priority of every other thread.
void CheckLogWriterPriority() {
    const int before = ThreadsAtHighestPriority();
    int during = 0;
    {
        const Handle denoise(ZT_ISP_TYPE_SPATIAL_DENOISE, 64, 48);
        during = ThreadsAtHighestPriority();
    }
    // The scope above has closed, so the last count is taken after the handle's destructor. The
    // check needs every earlier handle to be gone as well, or `before` would not be zero.
    Expect(before == 0 && during == 1 && ThreadsAtHighestPriority() == 0,
           "log writer at the highest priority");
}

// Both the camera's folder and its tone table have names outside every ANSI code page.
void CheckPipelineUnderWidePaths() {
    std::vector<uint8_t> negative(256);
    // The table inverts the image: level 10 becomes 245.
    for (int level = 0; level < 256; ++level) negative[level] = 255 - level;
    host::WriteFile("négatif-階調.bin", negative);
    host::CameraFile({"LUT"}).Set("LUT", "LUT", "négatif-階調.bin").Install("Kamera-ü-相機");

    const host::Frame src = host::Scene(ZT_ISP_PIXEL_MONO8, 64, 48);
    const host::Frame dst = Handle(ZT_ISP_TYPE_PIPELINE, 64, 48, "Kamera-ü-相機;SN1").Run(src);
    // The last byte is compared, so the table must have been found and applied through to the end
    // of the frame: a source of 10 must give 245.
    Expect(dst.bytes.back() == 255 - src.bytes.back(), "pipeline from the camera folder");
}

// Reads what the pipeline check has just logged, so it must run after it. SN1 is the part after
// the semicolon in that check's camera name.
void CheckLog() {
    Expect(LogHas("DevID:SN1  Source-Line:Pixtune.dll("), "log in the Windows folder");
    Expect(LogHas("ProcessName:dll_test.exe("), "process name in the log");
    Expect(LogHas("[Pipeline]Process success"), "log level from LogServer.ini");
}

void CheckAffinity() {
    int32_t size = 0;
    int32_t alignment = 0;
    // The pool lives in this memory, so the size reported for two threads must fit in 1024 bytes.
    alignas(kMemAlignment) static std::byte memory[1024];
    THREADPOOL_HANDLE* pool = nullptr;
    host::Require(THREADPOOL_GetMemSize(2, &size, &alignment), "pool size");
    host::Require(THREADPOOL_Create(2, memory, size, alignment, &pool), "pool");
    host::Require(THREADPOOL_SetAffinity(pool, 1, kAffinityShared), "affinity");
    DWORD_PTR mask = 0;
    // SetThreadAffinityMask returns the mask that was in force before, or zero on failure, so
    // setting a mask is the way to read one. The expected 1 has only bit 0 set, which is the first
    // processor.
    ForRows(Workers(pool, 2), 1,
            [&](int, int, int) { mask = SetThreadAffinityMask(GetCurrentThread(), 1); });
    host::Require(THREADPOOL_Destroy(pool), "pool's end");
    Expect(mask == 1, "affinity of a worker");
}

// The test fails by crashing or by not ending.
void LeaveWithALiveHandle() {
    // Never deleted, so the library is unloaded while the handle is alive. The pause gives any
    // thread still running in the unloaded code time to crash before the process ends.
    new Handle(ZT_ISP_TYPE_CFA, 64, 48);
    FreeLibrary(library);
    Sleep(50);
}

}  // namespace

// The host's side of the exports, as a program without the import library writes it.
uint32_t ZT_ISP_CreateHandle(void** handle, const char* camera, uint32_t type,
                             const ZT_ISP_IMAGE_INFO* info) {
    // `__func__` is this function's own name, so it must stay spelt exactly like the export it
    // forwards to.
    return Export<decltype(ZT_ISP_CreateHandle)>(__func__)(handle, camera, type, info);
}

uint32_t ZT_ISP_Process(void* handle, uint32_t type, void* record, uint32_t size) {
    return Export<decltype(ZT_ISP_Process)>(__func__)(handle, type, record, size);
}

uint32_t ZT_ISP_DestroyHandle(void* handle) {
    return Export<decltype(ZT_ISP_DestroyHandle)>(__func__)(handle);
}

int main() {
    library = LoadLibraryA("Pixtune.dll");
    if (library == nullptr) return EXIT_FAILURE;
    CheckVersion();
    CheckDefaultTree();

    const host::TemporaryHome folder;
    // A log left by an earlier run could satisfy CheckLog. If there is none, remove just returns
    // false.
    std::filesystem::remove(host::HomeFolder() / "ZtISPLog" / "Tunelog_00.log");
    host::SetLogLevel(2);
    CheckPipelineUnderWidePaths();
    CheckLog();
    host::SetLogLevel(0);
    CheckAffinity();
    CheckLogWriterPriority();
    // Has to stay last, because it unloads the library that the other checks call.
    LeaveWithALiveHandle();
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
