#ifdef CP_HAVE_SDL
// Links open with the desktop's opener: the address as its one argument, no shell, only web
// addresses; headless runs record them. A stand-in opener on PATH records what it was given.
#include "platform/sdl/url_opener.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/output_file.h"
#include "tests/engine/core_support.h"

namespace {

namespace fs = std::filesystem;
using coretest::readFile;
using coretest::TempDir;
using coretest::writeFile;

// A folder holding an "xdg-open" that appends its argument count and each argument in
// brackets to the file "calls" beside it.
void writeStandIn(const fs::path& dir) {
    writeFile(dir / "xdg-open",
              "#!/bin/sh\n"
              "out=\"$(dirname \"$0\")/calls\"\n"
              "printf '%s\\n' \"$#\" >> \"$out\"\n"
              "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n");
    fs::permissions(dir / "xdg-open", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

class StandInOpener : public ::testing::Test {
  protected:
    StandInOpener() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        writeStandIn(dir_.path());
        ::setenv("PATH", (dir_.path().string() + ":" + oldPath_).c_str(), 1);
    }
    ~StandInOpener() override { ::setenv("PATH", oldPath_.c_str(), 1); }
    std::string calls() { return readFile(dir_ / "calls"); }

    TempDir dir_;
    std::string oldPath_;
};

TEST_F(StandInOpener, GetsTheAddressAsItsOneArgumentWithNoShellBetween) {
    platform::UrlOpener opener;
    const std::string hostile = "https://x.example/?q=$(touch " + (dir_ / "pwned").string() +
                                ");echo 'hi' \"there\" `id` | cat > " + (dir_ / "pwned2").string();
    std::string error;
    ASSERT_TRUE(opener.open(hostile, error)) << error;
    opener.waitForAll();  // the two would otherwise write side by side
    ASSERT_TRUE(opener.open("https://citypatrol.example.com/privacy-policy", error)) << error;
    opener.waitForAll();
    EXPECT_EQ(calls(), "1\n[" + hostile + "]\n1\n[https://citypatrol.example.com/privacy-policy]\n");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned2"));
}

// The opener inherits standard input, output and error only: not a file the game has open,
// close-on-exec or not (libraries open descriptors of their own).
TEST_F(StandInOpener, InheritsOnlyTheThreeStandardDescriptors) {
    writeFile(dir_ / "xdg-open",
              "#!/usr/bin/env python3\n"
              "import os, sys\n"
              "fds = []\n"
              "for name in os.listdir('/proc/self/fd'):\n"
              "    try:\n"
              "        os.fstat(int(name))\n"
              "        fds.append(int(name))\n"
              "    except OSError:\n"
              "        pass  # the listing's own, closed by now\n"
              "with open(os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), 'calls'), 'a') as f:\n"
              "    f.write(' '.join(str(n) for n in sorted(fds)) + '\\n')\n");
    const int leaky = ::open("/dev/null", O_RDONLY);  // no O_CLOEXEC
    ASSERT_GE(leaky, 3);
    engine::OutputFile kept;
    std::string error;
    ASSERT_TRUE(kept.open((dir_ / "kept.txt").string(), engine::OutputFile::Mode::Append, error)) << error;
    platform::UrlOpener opener;
    ASSERT_TRUE(opener.open("https://example.com/", error)) << error;
    opener.waitForAll();
    ::close(leaky);
    EXPECT_EQ(calls(), "0 1 2\n");
}

TEST(UrlOpener, AMissingOpenerIsAMessageNotAFailureOfTheGame) {
    platform::UrlOpener opener("citypatrol-no-such-opener");
    std::string error;
    EXPECT_FALSE(opener.open("https://example.com/", error));
    EXPECT_NE(error.find("citypatrol-no-such-opener could not be started"), std::string::npos) << error;
}

// Only web addresses reach the opener; the rest are refused with a line on standard error.
TEST(UrlOpener, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://citypatrol.example.com/terms-of-service", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/A", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nsecond", false},
        {"ftp://example.com/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        engine::Application app;
        std::string got;
        app.setUrlOpener([&](const std::string& a) {
            got = a;
            return true;
        });
        ::testing::internal::CaptureStderr();
        app.openUrl(c.address);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(got, c.opened ? c.address : "") << c.address;
        EXPECT_EQ(app.lastOpened(), c.opened ? c.address : "") << c.address;
        EXPECT_EQ(err.find("only http: and https: addresses are opened") != std::string::npos, !c.opened)
            << c.address << ": " << err;
        EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// In a window the game's own links reach the opener; headless, they are only recorded.
TEST_F(StandInOpener, TheRateUsLinkOpensFromTheWindowAndIsRecordedHeadless) {
    writeFile(dir_ / "s.txt",
              "wait 2.5\n"
              "press StartRateUs\n"
              "press OnRateUS\n"
              "state\n");
    const std::string run = std::string("'") + CP_GAME_BINARY + "' --script " + (dir_ / "s.txt").string() +
                            " --pref policy=1 --pref Tutorial=1 --data " CP_CONTENT_DIR;
    const std::string env = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
    ASSERT_EQ(std::system((env + run + " >" + (dir_ / "w.out").string() + " 2>&1").c_str()), 0)
        << readFile(dir_ / "w.out");
    EXPECT_NE(readFile(dir_ / "w.out").find("\"opened\":\"https://play.example.com/"), std::string::npos);
    // The opener runs on its own and may still be writing when the game has quit.
    const std::string want = "1\n[https://play.example.com/store/apps/details?id=com.citypatrol.game]\n";
    for (int i = 0; i < 200 && calls() != want; ++i) ::usleep(50000);
    EXPECT_EQ(calls(), want);

    fs::remove(dir_ / "calls");
    ASSERT_EQ(std::system((run + " --headless >" + (dir_ / "h.out").string() + " 2>&1").c_str()), 0)
        << readFile(dir_ / "h.out");
    EXPECT_NE(readFile(dir_ / "h.out").find("\"opened\":\"https://play.example.com/"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "calls")) << "headless runs only record the address";
}

}  // namespace
#endif
