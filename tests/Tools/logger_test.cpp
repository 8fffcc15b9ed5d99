/*
 * Follows log lines from the formatting call through the queue and the writer thread to the file
 * on disk, then tests the file rotation and the queue by themselves. The logger is shared by the
 * whole process and counts references, so each InitLog needs its DeinitLog. Most tests go through
 * Logged, which reads the file only after the last reference is gone. Levels and folders come from
 * settings and environment variables, which have to be in place before InitLog.
 */
#include <unistd.h>

#include <filesystem>

#include "Tools/Log.h"
#include "Tools/LogFile.h"
#include "Tools/LogRing.h"
#include "support/host.h"

namespace pixtune {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

// Only the part after the backslash shows in a line, as "Source"; "Camera" becomes the DevID text.
constexpr Log kLog{"folder\\Source", "Camera"};

template <class Body>
std::string Logged(Body body) {
    EXPECT_EQ(InitLog(), kOk);
    body();
    // Ending the logger before reading lets the writer thread finish the queued lines; reading
    // earlier could miss some.
    DeinitLog();
    return host::ReadLog();
}

TEST(Logger, WritesTheLineFormat) {
    const std::string log = Logged([] {
        kLog.Write(Error("a[%d] b[0x%08x] c[%x] d[%f] e[%s] f[%04x]%3s|", 12), -5, kApiErrFile, -1,
                   0.25F, static_cast<const char*>(nullptr), 0x2A, "", "spare");
    });
    EXPECT_THAT(log,
                MatchesRegex(
                    "Error   [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}:0[0-9]{3}  .*"));
    EXPECT_THAT(
        log,
        EndsWith("  DevID:Camera  Source-Line:Pixtune.dll(Source-L0012)  ProcessName:tools_tests(" +
                 std::to_string(getpid()) +
                 ")     Description:a[-5] b[0x8000000f] c[ffffffff] d[0.250000] e[] f[002a]   |"
                 "     Solution:\r\n"));
}

// Levels above 4 are queued but not written.
TEST(Logger, NamesTheLevelOfEachLine) {
    const std::string log = Logged([] {
        for (const int32_t level : {1, 2, 3, 0, 4, 5}) kLog.Write(Message{"|", level});
    });
    std::string words;
    // Takes the first eight characters of each line, the padded level name. After the last
    // newline, start equals the log's size and the loop ends.
    for (size_t start = 0; start < log.size(); start = log.find('\n', start) + 1) {
        words += log.substr(start, 8) + "/";
    }
    EXPECT_EQ(words, "Error   /Warning /Info    /Info    /Info    /");
}

// The limit covers the whole line. The message is cut to make room, so the "Solution" ending and
// the line break survive within 1023 bytes.
TEST(Logger, CutsALongMessageAndKeepsItsEnding) {
    const std::string log = Logged([] { kLog.Write(Info("%s"), std::string(5000, 'x').c_str()); });
    EXPECT_EQ(log.size(), 1023U);
    EXPECT_THAT(log, EndsWith("xx     Solution:\r\n"));
}

TEST(Logger, TheLevelFromTheSettingsGatesInformation) {
    // Pairs the level written in the settings with the one that takes effect: 4 and -1 lie outside
    // the range and count as 0.
    const std::pair<int, int> levels[] = {{1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
    for (const auto& [written, effective] : levels) {
        // Removes the previous round's lines, which would otherwise satisfy the searches below.
        fs::remove_all("ZtISPLog");
        host::SetLogLevel(written);
        const std::string log = Logged([] {
            for (const Message& message : {Info("info"), Success("success"), Dump("dump")}) {
                kLog.Write(message);
            }
        });
        EXPECT_THAT(log, HasSubstr(":info"));
        EXPECT_EQ(log.find(":success") != std::string::npos, effective >= 2) << written;
        EXPECT_EQ(log.find(":dump") != std::string::npos, effective >= 3) << written;
        // Ending the logger puts the level back to 0, whatever the settings said.
        EXPECT_EQ(GetLogLevel(), 0);
    }
}

TEST(Logger, WriterThreadRunsUntilTheLastReferenceGoes) {
    const std::string log = Logged([] {
        // A second reference inside the one held by Logged. Releasing it must not stop the writer.
        ASSERT_EQ(InitLog(), kOk);
        DeinitLog();
        kLog.Write(Info("still running"));
    });
    kLog.Write(Info("stopped"));
    // The second run would bring out "stopped" if the line had stayed in the queue. It must have
    // been dropped when it was written, as no reference was held.
    EXPECT_THAT(Logged([] {}), AllOf(HasSubstr("still running"), Not(HasSubstr("stopped"))));
}

TEST(Logger, WithoutAHomeOfItsOwnUsesTheUsersStateFolder) {
    const fs::path here = fs::current_path();
    unsetenv("PIXTUNE_HOME");
    setenv("HOME", here.c_str(), 1);
    // XDG_STATE_HOME goes first. When it is empty it counts as unset, and the folder is looked for
    // under HOME.
    const std::pair<fs::path, const char*> cases[] = {{here / "state", "state/pixtune"},
                                                      {"", ".local/state/pixtune"}};
    for (const auto& [stateHome, root] : cases) {
        setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
        ASSERT_EQ(InitLog(), kOk);
        DeinitLog();
        EXPECT_TRUE(fs::exists(here / root / "ZtISPLog" / "Tunelog_00.log")) << root;
    }
}

TEST(Logger, FallsBackToAPrivateFolderButNotToAnOpenOne) {
    host::WriteFile("ZtISPLog", std::string("a file where the folder should be"));
    // Taken before TMPDIR is changed, since temp_directory_path reads that variable; the last line
    // puts it back for later tests.
    const std::string temporary = fs::temp_directory_path();
    setenv("TMPDIR", fs::current_path().c_str(), 1);
    const fs::path fallback = "pixtune-" + std::to_string(geteuid());

    Logged([] { kLog.Write(Info("elsewhere")); });
    EXPECT_THAT(host::ReadFile(fallback / "ZtISPLog" / "Tunelog_00.log"), HasSubstr("elsewhere"));

    // Once other users can write to the fallback folder, InitLog must refuse it instead of logging
    // there.
    fs::permissions(fallback, fs::perms::all);
    EXPECT_EQ(InitLog(), kApiErrResource);
    setenv("TMPDIR", temporary.c_str(), 1);
}

TEST(LogFile, RotatesOnceALineReachesFiveMebibytes) {
    // The first line ends a byte short of 5 MiB, the second exactly on it.
    host::WriteFile("ZtISPLog/Tunelog_00.log", std::string((5 << 20) - 6, '.'));
    host::WriteFile("ZtISPLog/Tunelog_01.log", std::string("oldest"));
    LogFile file;
    ASSERT_EQ(file.Open(fs::current_path()), kOk);
    // "first" brings the file to 5,242,879 bytes and "x" to 5,242,880, which triggers the
    // rotation. The full file replaces the one holding "oldest", and "third" starts a new one.
    for (const char* line : {"first", "x", "third"}) file.Write(line);
    EXPECT_THAT(host::ReadFile("ZtISPLog/Tunelog_01.log"), EndsWith(".firstx"));
    EXPECT_EQ(host::ReadLog(), "third");
}

TEST(LogRing, HoldsSixtyLines) {
    const auto ring = std::make_unique<CLogRing>();
    for (int i = 0; i < 60; ++i) ASSERT_EQ(ring->Push(i, "line"), kOk);
    EXPECT_EQ(ring->Push(60, "dropped"), kApiErrResource);
    // Frees one slot. The overlong text must not use it up, or the push after it would fail.
    ring->Pop();
    EXPECT_EQ(ring->Push(61, std::string(1025, 'x')), kApiErrArgument);
    EXPECT_EQ(ring->Push(61, "wraps round"), kOk);
    // Level 0 was popped, so 1 is now the oldest; neither the refused pushes nor the one that
    // wraps round has overwritten it.
    EXPECT_EQ(ring->Front()->level, 1);
}

}  // namespace
}  // namespace pixtune
