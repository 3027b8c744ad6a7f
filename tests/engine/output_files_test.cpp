// Files a run writes or reads on the player's say-so (screenshots, recordings, scripts): never
// a hang on a FIFO or a device, never folders made above the one named, and a file that cannot
// be read or written whole is a failed run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/engine/core_support.h"

namespace {

namespace fs = std::filesystem;
using coretest::readFile;
using coretest::runCommand;
using coretest::TempDir;
using coretest::writeFile;

const std::string kGame = "exec timeout 60 '" CP_GAME_BINARY "' --headless --data " CP_CONTENT_DIR " ";

struct OutputCase {
    const char* label;
    std::string args;    // DIR stands for the test's folder
    std::string script;  // DIR too
    int status;
    std::string said;         // in standard output or error
    std::string prefix = {};  // shell set-up before the game
};

// A script whose recording takes a few kilobytes.
std::string manyKeys() {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "frames 1\nkey W down\nframes 1\nkey W up\n";
    return s;
}

void fill(std::string& text, const std::string& dir) {
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, dir);
}

TEST(OutputFiles, FifosDevicesMissingFoldersAndWriteErrorsFailTheRun) {
    const OutputCase cases[] = {
        {"ScreenshotToAFifo", "", "frames 2\nscreenshot DIR/fifo\n", 1,
         "fifo is a FIFO (named pipe), not a file"},
        {"ScreenshotToADevice", "", "frames 2\nscreenshot /dev/full\n", 1,
         "/dev/full is a device, not a file"},
        {"ScreenshotInAMissingFolder", "", "frames 2\nscreenshot DIR/no/such/x.png\n", 1,
         "the folder DIR/no/such of DIR/no/such/x.png does not exist"},
        {"ScreenshotCutShort", "", "frames 2\nscreenshot DIR/x.png\n", 1, "(File too large)",
         "trap '' XFSZ; ulimit -f 1; "},
        {"RecordToAFifo", "--record DIR/fifo", "frames 2\n", 2, "fifo is a FIFO (named pipe), not a file"},
        {"RecordToADevice", "--record /dev/full", "frames 2\n", 2, "/dev/full is a device"},
        {"RecordInAMissingFolder", "--record DIR/no/such/rec.txt", "frames 2\n", 2, "does not exist"},
        {"RecordCutShort", "--record DIR/rec.txt", manyKeys(), 1, "the recording DIR/rec.txt is incomplete",
         "trap '' XFSZ; ulimit -f 1; "},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        ::mkfifo((dir / "fifo").c_str(), 0644);
        std::string args = c.args, script = c.script, said = c.said;
        fill(args, dir.path().string());
        fill(script, dir.path().string());
        fill(said, dir.path().string());
        writeFile(dir / "s.txt", script);
        const auto r = runCommand(c.prefix + kGame + "--script " + (dir / "s.txt").string() + " " + args);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(said), std::string::npos) << r.out << r.err;
        EXPECT_FALSE(fs::exists(dir / "no")) << "no folder is made on the way";
        EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    }
}

// A script that cannot be read to its end, or that never ends, is a failed run, not "passed".
TEST(OutputFiles, AScriptThatCannotBeReadOrIsTooLargeFailsTheRun) {
    TempDir dir;
    writeFile(dir / "big.txt", "");
    fs::resize_file(dir / "big.txt", 9u << 20);
    struct Case {
        std::string script;
        int status;
        const char* said;
    };
    const Case cases[] = {
        // Opens, but every read fails (EIO at address 0).
        {"/proc/self/mem", 1, "FAIL line 1: the script cannot be read"},
        {"/dev/zero", 1, "FAIL line 1: the script is larger than 8 MB"},
        {(dir / "big.txt").string(), 2, "is larger than 8 MB"},
    };
    for (const Case& c : cases) {
        const auto r = runCommand(kGame + "--script " + c.script);
        EXPECT_EQ(r.status, c.status) << c.script << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << c.script << "\n" << r.out << r.err;
        EXPECT_EQ(r.out.find(" passed, 0 failed"), std::string::npos) << r.out;
    }
}

}  // namespace
