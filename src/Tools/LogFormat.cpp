/*
 * Expands a printf-like format into the caller's span without touching the heap. FormatLogText
 * scans the format and has Render turn one argument at a time into text. The type held by the
 * LogArg picks the rendering, so a letter that does not match its argument misreads nothing; of
 * the conversion letters, just 'x' changes the output.
 */
#include "Tools/LogFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace pixtune {
namespace {

// Room for the longest double in fixed notation.
using Digits = std::array<char, 320>;

std::string_view Render(const LogArg::Value& value, char conversion, Digits& digits) {
    const auto print = [&](auto... arguments) {
        char* const first = digits.data();
        return std::string_view(first,
                                std::to_chars(first, first + digits.size(), arguments...).ptr);
    };
    if (const auto* number = std::get_if<int64_t>(&value)) {
        // Cut to 32 bits, so that -1 prints as ffffffff.
        return conversion == 'x' ? print(static_cast<uint32_t>(*number), 16) : print(*number);
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return print(*number, std::chars_format::fixed, 6);
    }
    if (const auto* pointer = std::get_if<const void*>(&value)) {
        return print(reinterpret_cast<uintptr_t>(*pointer), 16);
    }
    return *std::get_if<const char*>(&value);
}

}  // namespace

size_t FormatLogText(std::span<char> out, const char* format, std::span<const LogArg> args) {
    size_t length = 0;
    const auto put = [&](char character) {
        if (length < out.size()) out[length++] = character;
    };
    for (const char* next = format; *next != '\0'; ++next) {
        if (*next != '%' || args.empty()) {
            put(*next);
            continue;
        }
        // For "%08x" and 31, the padding is '0', the width loop reads 08 as 8, and six zeros
        // precede "1f".
        const char padding = *++next == '0' ? '0' : ' ';
        size_t width = 0;
        for (; *next >= '0' && *next <= '9'; ++next) width = 10 * width + (*next - '0');
        if (*next == 'w') ++next;
        // Stops at the NUL, which the loop's increment would otherwise step over.
        if (*next == '\0') break;

        Digits digits;
        const std::string_view text = Render(args.front().Get(), *next, digits);
        args = args.subspan(1);
        for (; width > text.size(); --width) put(padding);
        std::for_each(text.begin(), text.end(), put);
    }
    return length;
}

}  // namespace pixtune
