// The noise profile that the library denoises with. The library inserts every new gain into the
// profile that it is given, until that is full and refuses further gains. A camera on automatic
// gain would soon get there, so the file's bytes are kept, and each gain starts from a fresh copy.
#pragma once

#include <optional>

#include "Tools/Files.h"
#include "Tools/Memory.h"

namespace pixtune {

class WorkingProfile {
public:
    // As in LoadedFile.
    Status Load(const char* path) { return Renew(file_.Load(path)); }
    Status LoadOnTrial(const char* path) { return Renew(file_.LoadOnTrial(path)); }
    void Keep() { file_.Keep(); }
    [[nodiscard]] const LoadedFile& File() const { return file_; }

    // Makes the copy ready for a frame at `gain`. Only a new file makes it allocate.
    Status Prepare(float gain);

    // Empty until a file has been loaded and prepared.
    [[nodiscard]] const HeapBlock& Copy() const { return copy_; }

private:
    // Drops the copy of the previous file once another has loaded.
    Status Renew(Status loaded);

    LoadedFile file_;
    HeapBlock copy_;
    std::optional<float> gain_;  // that the copy was made for
};

}  // namespace pixtune
