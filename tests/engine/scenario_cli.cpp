// The command line and the scenario runner, through the game binary.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/engine/core_support.h"

namespace {

using coretest::readFile;
using coretest::runGame;
using coretest::TempDir;
using coretest::writeFile;
namespace fs = std::filesystem;

// The leading space lets this be appended straight to an argument string. Tests that need other
// content leave it out and pass their own --data.
const std::string kData = " --data " CP_TEST_DATA "/content";

// The state lines a run printed, parsed.
std::vector<nlohmann::json> stateLines(const std::string& out) {
    // State lines are told from the rest of the output by a leading brace alone, so FAIL lines and
    // the final tally are skipped. A line that starts with a brace but is not valid JSON makes
    // parse throw, which fails the calling test.
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Compares whole lines rather than searching for a substring, so "1 passed, 1 failed" is not
// satisfied by "11 passed, 1 failed".
bool hasLine(const std::string& out, const std::string& line) {
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

// One row of the table below: a command line, a script, and how the run must end. The label
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct BadRun {
    const char* label;
    std::string args;    // "SCRIPT" stands for the script file
    std::string script;  // its text
    // In these rows 2 means the command line or the script file was refused, and 1 means the
    // script started and a line in it failed. The test body relies on this split to decide whether
    // a tally is expected.
    int status;
    std::string message;  // in standard output or standard error
};

class ScenarioBadRuns : public ::testing::TestWithParam<BadRun> {};

// Each row runs the game binary once and checks the exit status and message. Rows with status 1
// must also show that the good first line ran and that nothing after the bad second line did.
TEST_P(ScenarioBadRuns, GiveAClearMessageAndAFailingStatus) {
    TempDir dir;
    const std::string script = (dir / "s.txt").string();
    writeFile(script, GetParam().script);
    std::string args = GetParam().args;
    // Rows without the placeholder, such as MissingScript, go through unchanged. The search is
    // case sensitive, so the option --script is not mistaken for it. The 6 is the placeholder's
    // length, and just the first occurrence is replaced.
    if (auto at = args.find("SCRIPT"); at != std::string::npos) args.replace(at, 6, script);
    auto r = runGame(args + kData);
    EXPECT_EQ(r.status, GetParam().status) << r.out << r.err;
    // Both streams are joined because messages may come on either one; a row pins the text, not
    // the stream.
    EXPECT_NE((r.out + r.err).find(GetParam().message), std::string::npos) << r.out << r.err;
    // The one pass is kAfter and the one failure is the bad line. Runs refused with status 2 are
    // not asked for a tally.
    if (GetParam().status == 1) {
        EXPECT_TRUE(hasLine(r.out, "1 passed, 1 failed")) << r.out;
        // Had the third line run, its expectation would have failed on a pref that was not set,
        // and the failure text names the pref.
        EXPECT_EQ(r.out.find("NotReached"), std::string::npos) << "the script ends at the bad line";
    }
}

const std::string kAfter = "expect timescale 1\n";
const std::string kNotReached = "expect pref NotReached 1\n";

// Several rows sit just past a limit. With --fps 1000, "wait 300" asks for 300 x 1000 = 300000
// frames, over the cap of 216000, and "frames 216001" is one too many. "clock +87600" is the
// largest step allowed, so it gets past the range check and fails instead because ten years on
// from June 9999 passes the last year. Rows that expect status 1 must build their script as
// kAfter, bad line, kNotReached, or the tally and line number checks will not hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioBadRuns,
    ::testing::Values(
        BadRun{"UnknownOption", "--headless --warp-speed", "", 2, "--warp-speed"},
        BadRun{"MissingScript", "--headless --script /nonexistent/s.txt", "", 2,
               "cannot read the script /nonexistent/s.txt"},
        BadRun{"BadPrefOption", "--headless --script SCRIPT --pref Coins=lots", "", 2, "--pref Coins"},
        BadRun{"BadFps", "--headless --script SCRIPT --fps 0", "", 2, "--fps"},
        BadRun{"BadNow", "--headless --script SCRIPT --now yesterday", "", 2, "--now"},
        BadRun{"ScriptAndDemo", "--headless --script SCRIPT --demo", "", 2, "cannot be used together"},
        BadRun{"UnknownCommand", "--headless --script SCRIPT", kAfter + "fly to the moon\n" + kNotReached, 1,
               "FAIL line 2: unknown command \"fly\""},
        BadRun{"UnknownExpect", "--headless --script SCRIPT", kAfter + "expect weather sunny\n" + kNotReached,
               1, "FAIL line 2: unknown command \"expect weather\""},
        BadRun{"UnclosedQuote", "--headless --script SCRIPT",
               kAfter + "expect pref Name \"Bob\n" + kNotReached, 1, "FAIL line 2: unclosed quote"},
        BadRun{"BadWait", "--headless --script SCRIPT", kAfter + "wait soon\n" + kNotReached, 1,
               "FAIL line 2: usage: wait SECONDS"},
        BadRun{"NegativeFrames", "--headless --script SCRIPT", kAfter + "frames -3\n" + kNotReached, 1,
               "FAIL line 2: usage: frames N"},
        BadRun{"ExpectPrefArity", "--headless --script SCRIPT", kAfter + "expect pref Coins\n" + kNotReached,
               1, "FAIL line 2: usage: expect pref"},
        BadRun{"WaitForHours", "--headless --script SCRIPT --fps 1000",
               kAfter + "wait 1000000\n" + kNotReached, 1,
               "FAIL line 2: usage: wait SECONDS (at most 216000 frames a command)"},
        BadRun{"WaitPastTheCapAtHighFps", "--headless --script SCRIPT --fps 1000",
               kAfter + "wait 300\n" + kNotReached, 1, "at most 216000 frames"},
        BadRun{"WaitInHex", "--headless --script SCRIPT", kAfter + "wait 0x10\n" + kNotReached, 1,
               "usage: wait SECONDS"},
        BadRun{"TooManyFrames", "--headless --script SCRIPT", kAfter + "frames 216001\n" + kNotReached, 1,
               "usage: frames N (at most 216000 frames a command)"},
        BadRun{"ClockTooFar", "--headless --script SCRIPT", kAfter + "clock +999999\n" + kNotReached, 1,
               "FAIL line 2: usage: clock +HOURS (0 to 87600)"},
        BadRun{"ClockBackwards", "--headless --script SCRIPT", kAfter + "clock +-5\n" + kNotReached, 1,
               "usage: clock +HOURS"},
        BadRun{"ClockPastTheLastYear", "--headless --script SCRIPT --now 9999-06-01T00:00:00Z",
               kAfter + "clock +87600\n" + kNotReached, 1, "the wall clock would pass the year 9999"},
        BadRun{"ScriptIsAFolder", "--headless --script /tmp", "", 2,
               "the script /tmp is a folder, not a file"},
        BadRun{"NowOnThirtiethFebruary", "--headless --script SCRIPT --now 2026-02-30T10:00:00+01:00", "", 2,
               "--now \"2026-02-30T10:00:00+01:00\" is not an ISO 8601 time"},
        BadRun{"NowOnALeapDayOfNoLeapYear", "--headless --script SCRIPT --now 2025-02-29T10:00:00Z", "", 2,
               "--now"},
        BadRun{"NowOnALeapSecond", "--headless --script SCRIPT --now 2026-12-31T23:59:60Z", "", 2, "--now"},
        BadRun{"PadUnknownButton", "--headless --script SCRIPT", kAfter + "pad Z down\n" + kNotReached, 1,
               "unknown button or axis \"Z\""},
        BadRun{"PadButtonHeldSideways", "--headless --script SCRIPT",
               kAfter + "pad A sideways\n" + kNotReached, 1, "pad BUTTON down|up"},
        BadRun{"PadTriggerBelowZero", "--headless --script SCRIPT", kAfter + "pad LT -0.5\n" + kNotReached, 1,
               "LT, RT from 0 to 1"},
        BadRun{"PadStickPastOne", "--headless --script SCRIPT", kAfter + "pad LX 1.5\n" + kNotReached, 1,
               "from -1 to 1"},
        BadRun{"PadConnectWithAValue", "--headless --script SCRIPT", kAfter + "pad connect 1\n" + kNotReached,
               1, "pad connect|disconnect"},
        BadRun{"WheelOfNothing", "--headless --script SCRIPT", kAfter + "wheel 0\n" + kNotReached, 1,
               "usage: wheel NOTCHES"},
        BadRun{"ScreenOfNoSize", "--headless --script SCRIPT", kAfter + "screen 0 720\n" + kNotReached, 1,
               "usage: screen WIDTH HEIGHT"},
        BadRun{"ScreenInHalfPixels", "--headless --script SCRIPT",
               kAfter + "screen 1280.5 720\n" + kNotReached, 1, "usage: screen WIDTH HEIGHT"},
        BadRun{"SizeTooSmall", "--headless --script SCRIPT --size 100x50", "", 2, "--size expects WxH"},
        BadRun{"SizeNotANumber", "--headless --script SCRIPT --size widexhigh", "", 2, "--size expects WxH"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(ScenarioRun, StateAndPrefExpectationsReportAndFailTheRun) {
    TempDir dir;
    const std::string prefs = (dir / "prefs.json").string(), script = (dir / "s.txt").string();
    writeFile(script,
              "# a comment, then blank lines\n\n"
              "wait 0.5\n"
              "frames 3\n"
              "state\n"
              "expect pref Coins 5\n"
              "expect pref Name \"Bob Smith\"\n"
              "expect pref Nope missing\n"
              "expect pref Coins 6   # wrong on purpose\n"
              "expect pref Nope 0\n");
    // The inner single quotes keep the space in the name within one shell argument.
    auto r = runGame("--headless --script " + script + " --prefs " + prefs +
                     " --pref Coins=5 --pref-str 'Name=Bob Smith'" + kData);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("FAIL line 9: pref Coins = 6, found 5"), std::string::npos) << r.out;
    EXPECT_TRUE(hasLine(r.out, "4 passed, 1 failed")) << r.out;
    const auto states = stateLines(r.out);
    // An assertion that stops the test, since the next line indexes the first element.
    ASSERT_EQ(states.size(), 1u) << r.out;
    const auto& s = states[0];
    // The whole object is compared, so asking about Nope must not have created it.
    EXPECT_EQ(s["prefs"], nlohmann::json({{"Coins", 5}, {"Name", "Bob Smith"}}));
    EXPECT_EQ(s["timescale"], 1.0);
    EXPECT_EQ(s["objects"], 1) << "the first scene of the build list is loaded";
    for (const char* key : {"screen", "play", "mode", "index", "vehicle", "music", "lastSound", "opened"})
        EXPECT_TRUE(s.contains(key)) << key;
    // The prefs are written out even though the run ended with a failure.
    EXPECT_EQ(nlohmann::json::parse(readFile(prefs)), s["prefs"]) << "the store was saved";

    // The second run passes no --pref, so Coins can only come from the file the first run saved.
    writeFile(script, "expect pref Coins 5\nstate\n");
    r = runGame("--headless --script " + script + " --prefs " + prefs + kData);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(hasLine(r.out, "1 passed, 0 failed")) << r.out;
}

TEST(CommandLine, VersionIsTheProjectsAndStartsNothing) {
    // No --data is given, so the version must be printed without any content folder. Standard
    // output is compared in full, so an extra line printed there fails the test.
    auto r = runGame("--version --headless");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "citypatrol " CP_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

TEST(ScenarioRun, ScriptFromStandardInputAndQuit) {
    TempDir dir;
    // The last line would fail if it ran, as the timescale is 1. A tally of one pass with status 0
    // therefore shows that quit ends the script early and counts as success.
    writeFile(dir / "s.txt", "expect timescale 1\nquit\nexpect timescale 5\n");
    // The script name "-" selects standard input, and the second argument is the file fed to it.
    auto r = runGame("--headless --script -" + kData, (dir / "s.txt").string());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(hasLine(r.out, "1 passed, 0 failed")) << r.out;
}

TEST(ScenarioRun, DamagedPrefsFileGivesAFreshStartAndIsKept) {
    TempDir dir;
    const std::string prefs = (dir / "prefs.json").string(), script = (dir / "s.txt").string();
    // The closing brace is left off, so the file is not valid JSON although a value for Coins can
    // be seen in it. The script expects Coins to be missing: nothing is salvaged from a damaged
    // file.
    writeFile(prefs, "{\"Coins\": 50");
    writeFile(script, "expect pref Coins missing\nexpect pref Level 2\n");
    auto r = runGame("--headless --script " + script + " --prefs " + prefs + " --pref Level=2" + kData);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(hasLine(r.out, "2 passed, 0 failed")) << r.out;
    EXPECT_NE(r.err.find(prefs), std::string::npos) << r.err;
    // The damaged text is kept byte for byte beside the store, under a numbered suffix, while the
    // store itself is replaced with just the pref from the command line.
    EXPECT_EQ(readFile(prefs + ".damaged-1"), "{\"Coins\": 50");
    EXPECT_EQ(nlohmann::json::parse(readFile(prefs)), nlohmann::json({{"Level", 2}}));
}

// A folder that cannot start the game stops it before anything runs.
TEST(ScenarioRun, ContentWithoutTheScenesBootNeedsStopsWithAMessage) {
    TempDir dir;
    writeFile(dir / "s.txt", "expect timescale 1\n");
    writeFile(dir / "empty/scenes/build.json", R"({"build": []})");
    fs::create_directories(dir / "bare");
    writeFile(dir / "nogame/config.json", "{}");
    // The build list has one scene, at index 0, so this folder gets past the check that stops
    // "empty" and fails on index 1.
    writeFile(dir / "nogame/scenes/build.json", R"({"build": ["scenes/a.json"]})");
    writeFile(dir / "nogame/scenes/a.json", R"({"name": "A", "objects": []})");
    struct Case {
        const char* folder;
        const char* said;
    };
    // "nogame" is listed twice because one failed start must report both the missing scene and the
    // missing "Garage changing".
    for (const Case c : {Case{"empty", "no scene with build index 0"}, Case{"bare", "scenes/build.json"},
                         Case{"nogame", "no scene with build index 1"}, Case{"nogame", "Garage changing"}}) {
        auto r = runGame("--headless --script " + (dir / "s.txt").string() + " --data " +
                         (dir / c.folder).string());
        EXPECT_EQ(r.status, 2) << c.folder << ": " << r.out << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.folder << ": " << r.err;
        EXPECT_NE(r.err.find("cannot start the game"), std::string::npos) << r.err;
        // The script's one expectation would pass, so a tally here would mean it had been run.
        EXPECT_EQ(r.out.find("passed"), std::string::npos) << "nothing ran";
    }
    // Checking content reports the same empty folder with status 1, not the 2 of a refused start.
    auto r = runGame("--check-content --data " + (dir / "empty").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the build list is empty"), std::string::npos) << r.err;
}

// Bytes that are not UTF-8 on the command line or in a script are replaced or kept, never an
// abort in the JSON writer.
TEST(ScenarioRun, TextThatIsNotUtf8NeverAborts) {
    TempDir dir;
    writeFile(dir / "s.txt",
              "frames 3\n"
              "expect pref Name \"A\xEF\xBF\xBD"
              "B\"\n"
              "expect field TermsDialog.termsOfServiceLink \"\xff\xfe\"\n"
              "state\n");
    auto r = runGame("--headless --script " + (dir / "s.txt").string() +
                     " --pref-str 'Name=A\xff"
                     "B'" +
                     " --data " CP_CONTENT_DIR);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("--pref-str Name: bytes that are not UTF-8 were replaced"), std::string::npos)
        << r.err;
    // Each of the two bad bytes gets its own replacement character.
    EXPECT_NE(
        r.out.find(
            "FAIL line 3: TermsDialog.termsOfServiceLink = \"\xEF\xBF\xBD\xEF\xBF\xBD\", found \"https://"),
        std::string::npos)
        << r.out;
    EXPECT_TRUE(hasLine(r.out, "1 passed, 1 failed")) << r.out;
    const auto states = stateLines(r.out);
    ASSERT_EQ(states.size(), 1u) << r.out;
    EXPECT_EQ(states[0]["prefs"]["Name"],
              "A\xEF\xBF\xBD"
              "B");
}

// The demo that runs without a display plays on a store of its own in a private temporary
// folder, gone at exit; the player's store is never touched.
TEST(ScenarioRun, TheDemoWithoutADisplayLeavesThePlayersStoreAlone) {
    TempDir dir;
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "tmp");
    writeFile(dir / "home/citypatrol/prefs.json", R"({"Coins": 42})");
    // Unsetting the display variables leaves the game no screen to find. The data and temporary
    // folders both point inside the test's folder, so the checks below see what the game wrote
    // there.
    const std::string env =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" + (dir / "home").string() +
        " TMPDIR=" + (dir / "tmp").string() + " ";
    const std::string out = (dir / "out").string(), err = (dir / "err").string();
    // Neither --headless nor --demo is passed: the game has to choose the demo by itself.
    const int raw =
        std::system((env + "'" CP_GAME_BINARY "' --data " CP_CONTENT_DIR " >" + out + " 2>" + err).c_str());
    // WEXITSTATUS has meaning only after a normal exit, so a run killed by a signal is ruled out
    // first.
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << readFile(out) << readFile(err);
    EXPECT_NE(readFile(err).find("no display found"), std::string::npos) << readFile(err);
    EXPECT_NE(readFile(out).find("\"policy\":1"), std::string::npos)
        << "the demo accepted the policy in its store";
    // Compared as text, not as JSON, so even a rewrite of the same values in another layout would
    // be noticed.
    EXPECT_EQ(readFile(dir / "home/citypatrol/prefs.json"), R"({"Coins": 42})");
    EXPECT_FALSE(fs::exists(dir / "home/citypatrol/prefs.json.lock")) << "not even locked";
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the private folder is removed at exit";
}

// A display that does not answer (no X server on it) must not give an unseen window on the
// player's store: SDL would fall back to its offscreen driver, so the game says so and runs
// the demo headless on a store of its own.
TEST(ScenarioRun, AnUnreachableDisplayGivesTheDemoOnAStoreOfItsOwn) {
    TempDir dir;
    fs::create_directories(dir / "tmp");
    writeFile(dir / "home/citypatrol/prefs.json", R"({"Coins": 42})");
    // DISPLAY is set but nothing is expected to answer on it, unlike the test above where it is
    // unset. The dummy audio driver spares the run a sound device.
    const std::string env =
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:61 SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" +
        (dir / "home").string() + " TMPDIR=" + (dir / "tmp").string() + " ";
    // A game that hangs on the display is ended after 120 seconds, and timeout then returns a
    // status other than 0, so the test fails instead of blocking.
    const auto r = coretest::runCommand(env + "timeout 120 '" CP_GAME_BINARY "' --data " CP_CONTENT_DIR);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("no display could be opened (DISPLAY=:61); running the demo headless"),
              std::string::npos)
        << r.err;
    // The number of passes is left open, so the demo script can grow without changing this test.
    EXPECT_NE(r.out.find(" passed, 0 failed"), std::string::npos) << "the demo ran: " << r.out;
    EXPECT_EQ(readFile(dir / "home/citypatrol/prefs.json"), R"({"Coins": 42})");
    EXPECT_FALSE(fs::exists(dir / "home/citypatrol/prefs.json.lock")) << "not even locked";
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the demo's store is removed at exit";
}

}  // namespace
