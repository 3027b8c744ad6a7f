// Two runs of the program over one preference file: the first accepts the terms, the second
// goes straight to the main menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gametest {
namespace {

namespace fs = std::filesystem;

// The status stays -1 unless the run exited normally, so a check for 0 cannot pass by default. The
// text holds both output streams.
struct RunResult {
    int status = -1;
    std::string out;
};

// Writes the script to a file, runs the game binary on it without a window, waits for it to end
// and collects its exit code and output.
RunResult runScript(const fs::path& dir, const std::string& name, const std::string& script,
                    const fs::path& prefs) {
    // Both file names come from the run's name, so two runs can share a directory: "first" gives
    // first.txt and first.out.
    const fs::path file = dir / (name + ".txt"), out = dir / (name + ".out");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the program reads it.
    std::ofstream(file) << script;
    const std::string cmd = std::string("'") + CP_GAME_BINARY + "' --headless --data '" + CP_CONTENT_DIR +
                            "' --script '" + file.string() + "' --prefs '" + prefs.string() + "' >'" +
                            out.string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    RunResult r;
    // The raw value of system is a wait status, not an exit code, and has to be unpacked before it
    // is compared.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    r.out = s.str();
    return r;
}

TEST(ConsentSecondRun, AcceptanceIsRememberedAcrossRuns) {
    std::string pattern = (fs::temp_directory_path() / "cp-consent-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the pattern is a writable string.
    const fs::path dir = ::mkdtemp(pattern.data());
    // The directory is new, so this file does not exist yet and the first run counts as a first
    // launch.
    const fs::path prefs = dir / "prefs.json";

    const RunResult first =
        runScript(dir, "first",
                  "frames 2\nexpect object TermsDialog 1\nexpect timescale 0\npress AcceptTerms\n"
                  "frames 2\nexpect screen MainMenuHandler\nexpect pref policy 1\n",
                  prefs);
    EXPECT_EQ(first.status, 0) << first.out;
    const RunResult second =
        runScript(dir, "second",
                  "frames 2\nexpect object TermsDialog 0\nexpect screen MainMenuHandler\n"
                  "expect timescale 1\nexpect pref policy 1\n",
                  prefs);
    EXPECT_EQ(second.status, 0) << second.out;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Leaving while the dialog is open stores nothing: the next launch asks again.
TEST(ConsentSecondRun, LeavingWithTheDialogOpenAsksAgainNextTime) {
    std::string pattern = (fs::temp_directory_path() / "cp-consent-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    const fs::path prefs = dir / "prefs.json";

    // Opening the policy link and waiting are not acceptance. The script quits without pressing
    // AcceptTerms, so the second run must find no policy key.
    const RunResult first =
        runScript(dir, "first",
                  "frames 2\nexpect object TermsDialog 1\npress OpenPrivacyPolicy\nwait 1\nquit\n", prefs);
    EXPECT_EQ(first.status, 0) << first.out;
    const RunResult second = runScript(dir, "second",
                                       "frames 2\nexpect pref policy missing\nexpect object TermsDialog "
                                       "1\nexpect timescale 0\nexpect screen none\n",
                                       prefs);
    EXPECT_EQ(second.status, 0) << second.out;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace gametest
