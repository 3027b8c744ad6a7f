/*
 * Turns argv into Options in two passes. CLI11 first fills the fields through references and
 * applies the checks attached to them; the code after it then examines what was left as text: the
 * KEY=VALUE pairs, the start time and the WxH size. The first error ends the parsing with a
 * message, exit code 2 and no options. On success exitCode is left untouched, so it has a meaning
 * only when the result is empty.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

#include "engine/core/clock.h"
#include "engine/core/utf8.h"

#ifndef CP_VERSION
// Lets --version print something when the build defines no version.
#define CP_VERSION "unknown"
#endif

namespace app {

namespace {

// Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c". The key must not be
// empty, but the value may be, which allows --pref-str to store an empty text.
bool splitKeyValue(const std::string& text, std::string& key, std::string& value) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"City Patrol: police missions in an open city", "citypatrol"};
    std::vector<std::string> prefInts, prefStrings;
    cli.set_version_flag("--version", std::string("citypatrol ") + CP_VERSION, "Print the version and exit");
    cli.add_flag("--headless", o.headless, "No window, no audio device; virtual clock");
    cli.add_option("--script", o.script, "Run scenario commands from FILE ('-' for standard input) and exit");
    cli.add_flag("--demo", o.demo, "Run the built-in demo scenario");
    cli.add_option("--data", o.dataDir, "Content folder");
    cli.add_option("--prefs", o.prefsFile, "Preference store file");
    cli.add_option("--pref", prefInts, "Set a stored integer before boot (KEY=INT, repeatable)");
    cli.add_option("--pref-str", prefStrings, "Set a stored text before boot (KEY=TEXT, repeatable)");
    // The attached checks run inside parse, so --fps 0 ends in the catch block below.
    cli.add_option("--fps", o.fps, "Fixed frame rate of scripted and headless runs")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--now", o.now, "Local wall-clock time at start, ISO 8601 with offset");
    cli.add_flag("--log", o.log, "Keep the engine log on");
    cli.add_option("--analytics", o.analyticsFile,
                   "File the local analytics services append their events to");
    cli.add_option("--ads", o.ads, "Local ad network: fill, nofill or offline")
        ->check(CLI::IsMember({"fill", "nofill", "offline"}));
    cli.add_flag("--check-content", o.checkContent, "Validate all content and exit");
    cli.add_option("--record", o.record,
                   "Write the input of this session (keys, pointer, touches, gamepad) to FILE as a scenario "
                   "script that --script replays; frame time is fixed at 1/fps");
    // -1 is not accepted as an argument, so that default still shows that the option was not
    // given.
    cli.add_option("--msaa", o.msaa, "Multisampling of the window: 0 (off), 2 or 4 samples a pixel")
        ->check(CLI::IsMember({0, 2, 4}));
    std::string size;
    cli.add_option("--size", size, "Window (or headless screen) size of this run, WxH");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Requests for help or the version arrive as exceptions too; exit prints their text and
        // returns 0. The library's various error codes all become 2.
        exitCode = cli.exit(e) == 0 ? 0 : 2;
        return std::nullopt;
    }
    for (const auto& p : prefInts) {
        std::string k, v;
        int value = 0;
        if (!splitKeyValue(p, k, v)) {
            std::cerr << "citypatrol: --pref expects KEY=INT, got \"" << p << "\"\n";
            exitCode = 2;
            return std::nullopt;
        }
        auto r = std::from_chars(v.data(), v.data() + v.size(), value);
        // Both tests are needed: "12a" parses as 12 but stops before the end, while 3000000000 is
        // read to the end but does not fit an int. An empty value fails as well.
        if (r.ec != std::errc{} || r.ptr != v.data() + v.size()) {
            std::cerr << "citypatrol: --pref " << k << ": \"" << v << "\" is not a 32-bit whole number\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.prefInts.emplace_back(k, value);
    }
    for (const auto& p : prefStrings) {
        std::string k, v;
        if (!splitKeyValue(p, k, v)) {
            std::cerr << "citypatrol: --pref-str expects KEY=TEXT, got \"" << p << "\"\n";
            exitCode = 2;
            return std::nullopt;
        }
        // Unlike the other checks this one only warns: the run goes on with the repaired key and
        // text.
        if (!engine::isValidUtf8(k) || !engine::isValidUtf8(v)) {
            std::cerr << "citypatrol: --pref-str " << engine::validUtf8(k)
                      << ": bytes that are not UTF-8 were replaced\n";
            k = engine::validUtf8(k);
            v = engine::validUtf8(v);
        }
        o.prefStrings.emplace_back(k, v);
    }
    // Only checks that the time can be parsed; Options keeps the text as given.
    if (!o.now.empty() && !engine::Clock::parse(o.now)) {
        std::cerr << "citypatrol: --now \"" << o.now
                  << "\" is not an ISO 8601 time with offset (like 2026-12-23T09:30:00+01:00)\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (!size.empty()) {
        const auto x = size.find('x');
        int w = 0, h = 0;
        const char* end = size.data() + size.size();
        // The order matters: without an "x" the first test stops before its position is used. The
        // error codes need no test, because a missing or overflowing number leaves w or h at 0,
        // which the lower limits reject. "1280x720" passes, while "1280x720p" stops short of the
        // end.
        const bool ok = x != std::string::npos &&
                        std::from_chars(size.data(), size.data() + x, w).ptr == size.data() + x &&
                        std::from_chars(size.data() + x + 1, end, h).ptr == end && w >= 320 && h >= 240 &&
                        w <= 8192 && h <= 8192;
        if (!ok) {
            std::cerr << "citypatrol: --size expects WxH from 320x240 to 8192x8192, got \"" << size << "\"\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.width = w;
        o.height = h;
    }
    if (!o.script.empty() && o.demo) {
        std::cerr << "citypatrol: --script and --demo cannot be used together\n";
        exitCode = 2;
        return std::nullopt;
    }
    return o;
}

}  // namespace app
