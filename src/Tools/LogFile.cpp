/*
 * Appends lines to a current log file and renames it to a predecessor when it is full, which
 * bounds the disk space to about two files. Open must come first, since it settles the two paths
 * that rotation reuses. Write then rotates by itself, after the line that reaches the limit.
 */
#include "Tools/LogFile.h"

#include "Tools/Text.h"

namespace pixtune {
namespace {

constexpr long kRotationBytes = 5L << 20;

// Parents come first: "/a/b" makes "/a", then "/a/b". The search starts at 1 to skip a root
// separator.
void MakeFolders(const std::string& path) {
    for (size_t end = path.find_first_of(kPathSeparators, 1); end != std::string::npos;
         end = path.find_first_of(kPathSeparators, end + 1)) {
        if (!platform::MakeFolder(path.substr(0, end))) return;
    }
    platform::MakeFolder(path);
}

}  // namespace

Status LogFile::Open(const std::string& root) {
    if (OpenUnder(root) == kOk) return kOk;
    const std::string fallback = platform::FallbackLogRoot();
    return fallback.empty() ? kApiErrResource : OpenUnder(fallback);
}

void LogFile::Write(std::string_view line) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_.get());
    std::fflush(file_.get());
    if (std::ftell(file_.get()) < kRotationBytes) return;

    // Closed first, because Windows may refuse to rename an open file.
    file_.reset();
    if (RotateLogFile() == kOk) static_cast<void>(OpenLogFile("wb+"));
}

Status LogFile::OpenUnder(const std::string& root) {
    const std::string folder = platform::JoinPath(root, kLogFolderName);
    MakeFolders(folder);
    currentPath_ = platform::JoinPath(folder, "Tunelog_00.log");
    previousPath_ = platform::JoinPath(folder, "Tunelog_01.log");
    return OpenLogFile("ab+");
}

Status LogFile::OpenLogFile(const char* mode) {
    file_ = platform::OpenFile({currentPath_.c_str()}, mode);
    return file_ ? kOk : kApiErrResource;
}

Status LogFile::RotateLogFile() {
    if (platform::AccessError({currentPath_.c_str()}) != 0) return kApiErrLogRotation;
    // Makes room for the rename; there may be no file to remove yet.
    std::remove(previousPath_.c_str());
    return std::rename(currentPath_.c_str(), previousPath_.c_str()) == 0 ? kOk : kApiErrLogRotation;
}

}  // namespace pixtune
