/*
 * Checks the file loaders, the UTF-8 test and the memory table allocator. LoadFile fills a buffer
 * of the caller's and reports the size needed, while LoadedFile keeps the contents itself and
 * replaces them only when a load succeeds. The shared theme is what a failure leaves behind.
 */
#include "Tools/Files.h"

#include "Tools/Text.h"
#include "support/host.h"

namespace pixtune {
namespace {

using namespace std::string_literals;

std::string ContentsOf(const LoadedFile& file) {
    return {file.Data<char>(), file.Size()};
}

TEST(LoadFile, ReportsTheSizeUntilTheBufferSuffices) {
    host::WriteFile("courbe-é.bin", "12345"s);
    char buffer[5] = {};
    uint32_t size = 0;
    EXPECT_EQ(LoadFile("courbe-é.bin", buffer, 4, &size), kApiErrBufferSize);
    EXPECT_EQ(size, 5U);
    EXPECT_EQ(LoadFile("courbe-é.bin", buffer, 5, &size), kOk);
    EXPECT_EQ(std::string(buffer, 5), "12345");
    EXPECT_EQ(LoadFile(nullptr, buffer, 5, &size), kApiErrArgument);
    EXPECT_EQ(LoadFile("missing.bin", buffer, 5, &size), kApiErrFile);
    EXPECT_EQ(LoadFile(".", buffer, 5, &size), kApiErrFile);
}

TEST(LoadFile, AShortReadIsAFailure) {
    // A kernel attribute claims a whole page and delivers a few bytes.
    constexpr const char* kAttribute = "/sys/kernel/mm/transparent_hugepage/enabled";
    // 64 KiB holds a whole page even where pages are larger than 4 KiB, so the failure cannot come
    // from the buffer's size.
    char buffer[1 << 16];
    uint32_t size = 0;
    // Asking with no buffer gives the claimed size. The test is skipped where the attribute is
    // absent or claims no more than it delivers.
    if (LoadFile(kAttribute, nullptr, 0, &size) != kApiErrBufferSize ||
        size <= host::ReadFile(kAttribute).size()) {
        GTEST_SKIP() << "no file here that is shorter than it claims";
    }
    EXPECT_EQ(LoadFile(kAttribute, buffer, sizeof(buffer), &size), kApiErrFile);
}

TEST(LoadedFile, AFailedLoadKeepsThePreviousFile) {
    host::WriteFile("long.bin", "12345"s);
    host::WriteFile("short.bin", "ab"s);
    host::WriteFile("empty.bin", ""s);
    LoadedFile file;
    // The second argument is the exact size expected: 2 bytes are refused where 3 are asked for.
    EXPECT_EQ(file.Load("short.bin", 3), kApiErrFile);
    EXPECT_FALSE(file.IsLoaded());

    ASSERT_EQ(file.Load("long.bin", 5), kOk);
    EXPECT_EQ(file.Load("short.bin", 3), kApiErrFile);
    EXPECT_EQ(file.Load("missing.bin"), kApiErrFile);
    EXPECT_EQ(ContentsOf(file), "12345");

    ASSERT_EQ(file.Load("empty.bin"), kOk);
    // An empty file counts as loaded, so a size of 0 does not mean that nothing was loaded.
    EXPECT_TRUE(file.IsLoaded());
    EXPECT_EQ(file.Size(), 0U);
}

TEST(Text, OnlyWellFormedMultiByteTextIsUtf8) {
    for (const char* text :
         {"\xC3\xA9", "a\xE9\x9A\x8E", "\xF0\x9F\x93\xB7", "\xFE\x80\x80\x80\x80"}) {
        EXPECT_TRUE(IsUtf8(text)) << text;
    }
    // Empty and plain ASCII text give false as well: at least one multi-byte sequence is required,
    // and each lead byte needs its continuation bytes.
    for (const char* text :
         {"", "abc", "\xC3", "\xA9", "\xC3z", "\xC3\xC3\xA9", "\xFC\x80\x80\x80\x80"}) {
        EXPECT_FALSE(IsUtf8(text)) << text;
    }
}

TEST(AllocMemTab, LeavesNothingAllocatedWhenItFails) {
    MemTab table{};
    ASSERT_EQ(RequestMemory(table, 128, 1000), kOk);
    ASSERT_EQ(AllocMemTabV3(table), kOk);
    EXPECT_EQ(ALG_CheckMemTab(table.data(), kMemTabEntries, kMemAlignment), kOk);

    // Entry 2 asks for a kind the allocator refuses, so the entries before it must end with null
    // bases.
    table[2] = {.nSize = 128, .nAlignment = 128, .nMemKind = kMemKindTwoAddresses};
    EXPECT_EQ(AllocMemTabV3(table), kApiErrUnsupported);
    EXPECT_EQ(table[0].pBase, nullptr);
    EXPECT_EQ(table[1].pBase2, nullptr);
}

}  // namespace
}  // namespace pixtune
