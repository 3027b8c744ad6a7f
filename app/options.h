#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The command line, parsed and checked.
struct Options {
    bool headless = false;
    std::string script;  // "-" for standard input
    bool demo = false;
    std::string dataDir;
    std::string prefsFile;
    std::vector<std::pair<std::string, int>> prefInts;
    std::vector<std::pair<std::string, std::string>> prefStrings;
    int fps = 60;
    std::string now;  // ISO 8601, empty for the system clock
    bool log = false;
    std::string analyticsFile;
    std::string ads;  // fill | nofill | offline; empty for the default of the run
    bool checkContent = false;
    int width = 0, height = 0;  // --size WxH; 0: the default window (1280 x 720) or screen (1920 x 1080)
    std::string record;         // --record FILE: the session's input, written as a script
    int msaa = -1;  // --msaa N: samples per pixel of the window (0 off, 2, 4); -1: the desktop setting

    bool scripted() const { return !script.empty() || demo; }
};

// Parses argv. On a bad command line returns nullopt after printing the reason; `exitCode`
// is then 0 for --help and 2 for an error.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode);

}  // namespace app
