/*
 * Converts the text of a parameter tree into numbers and flags. Integers pass through one 64-bit
 * reading, which the signed and unsigned forms then narrow to their own ranges. The text must not
 * be null in any of these functions.
 */
#include "XmlParse/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace pixtune {
namespace {

bool IsHexadecimal(std::string_view text) {
    return text.starts_with("0x") || text.starts_with("0X");
}

int64_t ParseInteger(const char* text) {
    // The base is given, so "010" is 10 and not octal 8. A sign hides the prefix: "-0x10" is read
    // as decimal and stops at the x, giving 0.
    return std::strtoll(text, nullptr, IsHexadecimal(text) ? 16 : 10);
}

bool IsWord(std::string_view text, std::string_view lowerCase) {
    constexpr char kCaseBit = 'a' - 'A';
    return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
                      [](char given, char wanted) { return (given | kCaseBit) == wanted; });
}

}  // namespace

int32_t ParseSigned(const char* text) {
    return static_cast<int32_t>(std::clamp<int64_t>(ParseInteger(text), INT32_MIN, INT32_MAX));
}

uint32_t ParseUnsigned(const char* text) {
    const int64_t value = ParseInteger(text);
    // Negative numbers wrap: "-1" gives 4294967295 and "-4294967295" gives 1. Only beyond that
    // magnitude do they saturate.
    return value > UINT32_MAX || value < -int64_t{UINT32_MAX} ? UINT32_MAX
                                                              : static_cast<uint32_t>(value);
}

float ParseFloat(const char* text) {
    std::string_view rest = text;
    rest.remove_prefix(std::min(rest.find_first_not_of(" \t\n\v\f\r"), rest.size()));
    // from_chars accepts neither leading white space nor a plus, so both are removed first. "+-5"
    // keeps its plus and gives 0 instead of -5.
    if (rest.starts_with('+') && !rest.starts_with("+-")) rest.remove_prefix(1);
    const char* const end = rest.data() + rest.size();

    float value = 0;
    // Text that is no number leaves value at 0. out_of_range does not tell too large from too
    // small, so a double decides: "1e39" becomes infinity and "1e-60" zero.
    if (std::from_chars(rest.data(), end, value).ec != std::errc::result_out_of_range) return value;
    double wide = 0;  // narrows to infinity or to zero
    std::from_chars(rest.data(), end, wide);
    return static_cast<float>(wide);
}

std::optional<int32_t> ParseBoolean(const char* text) {
    const std::string_view word = text;
    // Hexadecimal keeps its full value: "0x10" gives 16, not 1.
    if (IsHexadecimal(word)) return static_cast<int32_t>(ParseUnsigned(text));
    if (word == "1" || IsWord(word, "true")) return 1;
    if (word == "0" || IsWord(word, "false")) return 0;
    return std::nullopt;
}

}  // namespace pixtune
