/*
 * Gives a program a throwaway home folder and reads and writes files there. TemporaryHome must
 * come first, because HomeFolder takes its answer from the environment variable that the
 * constructor sets outside Windows.
 */
#include "host/home.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace pixtune::host {

namespace fs = std::filesystem;

TemporaryHome::TemporaryHome() {
    std::random_device random;
    // create_directory returns false for a folder that exists, so a name clash leads to another
    // draw.
    do {
        folder_ = fs::temp_directory_path() / ("pixtune-host-" + std::to_string(random()));
    } while (!fs::create_directory(folder_));
    fs::current_path(folder_);
#ifndef _WIN32  // there the home is fixed
    setenv("PIXTUNE_HOME", folder_.c_str(), 1);
#endif
}

TemporaryHome::~TemporaryHome() {
    // The error codes keep a destructor from throwing. The process leaves the folder first, as
    // Windows does not remove a current directory.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(folder_, ignored);
}

fs::path HomeFolder() {
#ifdef _WIN32
    return "C:\\Windows\\Temp";
#else
    return std::getenv("PIXTUNE_HOME");
#endif
}

void WriteBytes(const std::string& path, std::span<const std::byte> bytes) {
    // The u8string marks the path as UTF-8, which Windows would otherwise read in its code page.
    // Being absolute, even a bare file name has a parent to create.
    const fs::path file = fs::absolute(std::u8string(path.begin(), path.end()));
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void SetLogLevel(int level) {
    WriteFile((HomeFolder() / "ZtISPLog" / "LogServer.ini").string(),
              "[Level]\r\nLogDebugLevel=" + std::to_string(level) + "\r\n");
}

std::string ReadLog() {
    return ReadFile(HomeFolder() / "ZtISPLog" / "Tunelog_00.log");
}

}  // namespace pixtune::host
