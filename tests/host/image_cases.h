// Every image operation, in each of its methods and in the formats that have kernels of their own.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/handle.h"

namespace pixtune::host {

struct ImageCase {
    using Value = std::variant<int32_t, float, std::vector<int32_t>>;

    std::string name;
    uint32_t ispType;
    uint32_t pixelType;
    std::vector<std::pair<const char*, Value>> settings = {};
    bool usesMathsLibrary = false;  // then another platform's may move a sample by one level

    // Writes the files that the operation reads, under their default names in the current folder.
    // They serve every image up to this size.
    void WriteFiles(uint32_t width, uint32_t height) const;

    void Configure(Handle& handle, int32_t threads) const;
};

std::vector<ImageCase> ImageCases();

}  // namespace pixtune::host
