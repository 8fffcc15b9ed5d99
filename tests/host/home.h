// The files that Pixtune reads and writes, kept away from the user's own.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace pixtune::host {

// While it lives, a fresh temporary folder is both Pixtune's home and the current folder.
class TemporaryHome {
public:
    TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;
    ~TemporaryHome();

private:
    std::filesystem::path previous_ = std::filesystem::current_path();
    std::filesystem::path folder_;
};

// Holds "Tunebench" and "ZtISPLog".
std::filesystem::path HomeFolder();

// Makes the folders on the way. `path` is UTF-8.
void WriteBytes(const std::string& path, std::span<const std::byte> bytes);

template <class Contiguous>
void WriteFile(const std::string& path, const Contiguous& contents) {
    WriteBytes(path, std::as_bytes(std::span(contents.data(), contents.size())));
}

// Empty when there is no such file.
std::string ReadFile(const std::filesystem::path& path);

// Read by the next logger to start.
void SetLogLevel(int level);

// Complete only once every handle has been destroyed.
std::string ReadLog();

}  // namespace pixtune::host
