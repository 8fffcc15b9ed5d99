/*
 * Finds the file name in a path without copying it, and recognises UTF-8 by the leading one bits
 * of its bytes.
 */
#include "Tools/Text.h"

#include <bit>

namespace pixtune {

const char* FileNameOf(const char* path) {
    const size_t separator = std::string_view(path).find_last_of(kPathSeparators);
    return separator == std::string_view::npos ? path : path + separator + 1;
}

bool IsUtf8(std::string_view text) {
    bool multiByte = false;
    int owed = 0;  // continuation bytes
    for (const unsigned char byte : text) {
        // In C3 A9 the first byte has two leading ones and owes one continuation; A9 has one and
        // pays it.
        const int leadingOnes = std::countl_one(byte);
        const bool continues = leadingOnes == 1;
        if (continues != (owed > 0)) return false;
        if (continues) {
            --owed;
        } else if (leadingOnes > 1) {
            owed = leadingOnes <= 6 ? leadingOnes - 1 : 4;
            multiByte = true;
        }
    }
    return multiByte && owed == 0;
}

}  // namespace pixtune
