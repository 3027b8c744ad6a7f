// The local analytics services: the line each event becomes, events held back until their
// service is up (and never overtaken in the file), and the dependency check completing at the
// next frame start in scripted runs or on a worker thread in play.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/engine.h"
#include "packages/analytics/event_analytics.h"
#include "packages/analytics/event_file.h"
#include "packages/analytics/progression_analytics.h"
#include "tests/engine/core_support.h"

namespace {

using analytics::AdAction;
using analytics::AdType;
using analytics::DependencyStatus;
using analytics::EventAnalytics;
using analytics::ProgressionAnalytics;
using analytics::ProgressionStatus;

// A file that does not exist yet gives an empty list, since the first getline on an unopened
// stream fails. The newline that ends the last line adds no extra empty entry.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Member order matters here: file is built from dir, and the two references are taken from e, so
// each must come after what it uses. Destruction runs the other way, so the engine is gone before
// its temporary folder.
struct Services {
    coretest::TempDir dir;
    std::string file = (dir / "events.jsonl").string();
    engine::Engine e;
    ProgressionAnalytics& progression = e.service<ProgressionAnalytics>();
    EventAnalytics& events = e.service<EventAnalytics>();
    // The path is set before a test can send an event or run a frame, so nothing is written
    // anywhere but the test's own folder.
    Services() { e.service<analytics::EventFile>().setPath(file); }
    // Both services up, as the game's start-up behaviours bring them.
    void bringUp() {
        // The two services come up differently: this one by a plain call, the event service
        // through a check that completes at the start of the next frame. Without the step at the
        // end, named events would still be held back.
        progression.initialise();
        (void)events.checkAndFixDependencies();
        e.step(1.0 / 60);
    }
    std::vector<std::string> lines() { return readLines(file); }
};

TEST(AnalyticsServices, EachEventIsOneSelfContainedJsonLine) {
    struct Case {
        std::function<void(Services&)> send;
        const char* line;
    };
    const Case cases[] = {
        {[](Services& s) { s.progression.progressionEvent(ProgressionStatus::Start, "OpenGame"); },
         R"({"kind":"progression","status":"start","name":"OpenGame"})"},
        {[](Services& s) {
             s.progression.progressionEvent(ProgressionStatus::Complete, "PlayerRankComplete", "Cap \"10\"");
         },
         R"({"kind":"progression","status":"complete","name":"PlayerRankComplete","name2":"Cap \"10\""})"},
        // A second name that is empty is still a second name.
        {[](Services& s) { s.progression.progressionEvent(ProgressionStatus::Start, "PlayerRankStart", ""); },
         R"({"kind":"progression","status":"start","name":"PlayerRankStart","name2":""})"},
        {[](Services& s) { s.progression.designEvent("Interstitial_Ad_Loaded", 7.0f); },
         R"({"kind":"design","name":"Interstitial_Ad_Loaded","value":7.0})"},
        {[](Services& s) { s.progression.designEvent("bad \xff text", 0.5f); },
         "{\"kind\":\"design\",\"name\":\"bad \xef\xbf\xbd text\",\"value\":0.5}"},
        {[](Services& s) {
             s.progression.adEvent(AdAction::Request, AdType::Banner, "Admob", "SmallBannerRequest");
         },
         R"({"kind":"ad","action":"request","type":"banner","sdk":"Admob","placement":"SmallBannerRequest"})"},
        {[](Services& s) { s.progression.adEvent(AdAction::Clicked, AdType::Interstitial, "admob", "X"); },
         R"({"kind":"ad","action":"clicked","type":"interstitial","sdk":"admob","placement":"X"})"},
        {[](Services& s) { s.events.logEvent("LevelFail", "Fail", 1); },
         R"({"kind":"named","name":"LevelFail","params":{"Fail":1}})"},
        {[](Services& s) {
             s.events.logEvent("ad_impression", {{"ad_platform", "AdMob"}, {"value", 0.25}});
         },
         R"({"kind":"named","name":"ad_impression","params":{"ad_platform":"AdMob","value":0.25}})"},
    };
    for (const Case& c : cases) {
        Services s;
        s.bringUp();
        c.send(s);
        s.e.step(1.0 / 60);
        EXPECT_EQ(s.lines(), std::vector<std::string>{c.line});
    }
}

TEST(AnalyticsServices, EarlyEventsWaitForTheirServiceAndKeepTheirOrder) {
    Services s;
    s.progression.progressionEvent(ProgressionStatus::Start, "A");
    s.events.logEvent("B", "b", 1);
    s.progression.progressionEvent(ProgressionStatus::Start, "C");
    // A frame with neither service up must write nothing, although three events are queued by now.
    s.e.step(1.0 / 60);
    EXPECT_TRUE(s.lines().empty()) << "nothing is up yet";

    s.progression.initialise();
    s.e.step(1.0 / 60);
    // "C" may go, but not past "B", which waits for the event service.
    EXPECT_EQ(s.lines().size(), 1u);

    (void)s.events.checkAndFixDependencies();
    // The check completes at the start of this frame, and the same frame writes both "B" and the
    // "C" that was stuck behind it.
    s.e.step(1.0 / 60);
    const auto lines = s.lines();
    // This has to be an ASSERT, because the next checks index the list up to 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("\"B\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"C\""), std::string::npos);

    // Once up, an event is in the file at the end of its frame; initialising again changes nothing.
    s.progression.initialise();
    // The count goes from 3 to exactly 4, so a second initialise that wrote the earlier events
    // again would show here.
    s.events.logEvent("D", "d", 2);
    s.e.step(1.0 / 60);
    EXPECT_EQ(s.lines().size(), 4u);
}

TEST(AnalyticsServices, ScriptedCheckCompletesAtTheNextFrameStart) {
    for (DependencyStatus result : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        Services s;
        s.events.setDependencyResult(result);
        // Declared before the continuation whose callback fills it, so it is still alive when that
        // continuation is destroyed.
        std::vector<DependencyStatus> seen;
        // The handle must be kept in a variable: a continuation that is let go before the check
        // completes never runs.
        analytics::Continuation c =
            s.events.checkAndFixDependencies().continueWith([&](DependencyStatus st) { seen.push_back(st); });
        EXPECT_TRUE(seen.empty()) << "completes later, never inside the call";
        // The first frame delivers the status. The second is there to show that it is not
        // delivered again.
        s.e.step(1.0 / 60);
        s.e.step(1.0 / 60);
        EXPECT_EQ(seen, std::vector<DependencyStatus>{result}) << "once, with the status";
        // A failed check still lets the events through.
        s.events.logEvent("E", "e", 1);
        s.e.step(1.0 / 60);
        EXPECT_EQ(s.lines().size(), 1u);
    }
}

TEST(AnalyticsServices, AContinuationLetGoBeforeTheCheckCompletesNeverRuns) {
    for (auto delivery : {EventAnalytics::Delivery::NextFrame, EventAnalytics::Delivery::WorkerThread}) {
        Services s;
        s.events.setDelivery(delivery);
        std::atomic<int> runs = 0;
        {
            analytics::Continuation c =
                s.events.checkAndFixDependencies().continueWith([&](DependencyStatus) { ++runs; });
        }
        for (int i = 0; i < 5; ++i) s.e.step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(runs, 0);
    }
}

TEST(AnalyticsServices, InPlayTheCheckCompletesOnAWorkerThread) {
    Services s;
    s.events.setDelivery(EventAnalytics::Delivery::WorkerThread);
    s.progression.initialise();
    s.events.logEvent("Early", "e", 1);
    std::atomic<bool> done = false;
    // A plain variable is enough: the callback writes it before setting done, and the main thread
    // reads it after seeing done true, which orders the two accesses.
    std::thread::id ranOn;
    analytics::Continuation c = s.events.checkAndFixDependencies().continueWith([&](DependencyStatus) {
        ranOn = std::this_thread::get_id();
        s.e.log().error("checked");  // what a failed check does, while the main thread logs too
        done = true;
    });
    // No frame runs: the check does not need the frame loop.
    for (int i = 0; i < 500 && !done; ++i) {
        s.e.log().info("waiting");
        // Waits at most about 500 × 10 ms = 5 s, and ends early once the callback has run.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Stops the test here if the callback has not run, as ranOn would then hold no thread or be in
    // the middle of a write.
    ASSERT_TRUE(done);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    // The queued event goes out from the main thread's next frame.
    s.e.step(1.0 / 60);
    EXPECT_EQ(s.lines().size(), 1u);
}

TEST(AnalyticsServices, AFileThatCannotBeWrittenIsReportedOnce) {
    engine::Engine e;
    e.service<analytics::EventFile>().setPath("/nonexistent-folder/events.jsonl");
    e.service<ProgressionAnalytics>().initialise();
    for (int i = 0; i < 3; ++i) {
        e.service<ProgressionAnalytics>().progressionEvent(ProgressionStatus::Start, "X");
        e.step(1.0 / 60);
    }
    int errors = 0;
    for (const auto& line : e.log().history())
        if (line.level == engine::LogLevel::Error && line.text.find("events.jsonl") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1);
}

}  // namespace

// At 1 MB the file moves to its ".1" name (an older one is replaced) and a new one starts;
// whole lines only, none lost across a move.
TEST(AnalyticsServices, TheFileRotatesAtOneMegabyte) {
    coretest::TempDir dir;
    const std::string file = (dir / "analytics.jsonl").string(), old = (dir / "analytics.1.jsonl").string();
    EXPECT_EQ(analytics::EventFile::rotatedName(file), old);
    EXPECT_EQ(analytics::EventFile::rotatedName("events"), "events.1");
    engine::Engine e;
    auto& out = e.service<analytics::EventFile>();
    out.setPath(file);
    const std::string pad(999, 'x');  // 1000 bytes a line with its line break
    int sent = 0;
    auto send = [&](int n) {
        for (int i = 0; i < n; ++i) {
            std::string line = std::to_string(sent++);
            out.append(analytics::Source::Events, line + pad.substr(line.size()), true);
            if (i % 7 == 0) out.flush();  // batches of several lines, as frames send them
        }
        out.flush();
    };
    auto firstNumber = [](const std::vector<std::string>& lines) { return std::stoi(lines.front()); };

    send(1500);
    std::vector<std::string> rotated = readLines(old), live = readLines(file);
    ASSERT_FALSE(rotated.empty());
    ASSERT_FALSE(live.empty());
    EXPECT_LE(std::filesystem::file_size(old), analytics::EventFile::kRotateBytes);
    EXPECT_GT(std::filesystem::file_size(old), analytics::EventFile::kRotateBytes - 8 * 1000);
    EXPECT_EQ(firstNumber(rotated), 0);
    EXPECT_EQ(firstNumber(live), static_cast<int>(rotated.size()))
        << "the new file goes on where the old one ended";
    EXPECT_EQ(rotated.size() + live.size(), 1500u);
    for (const auto* lines : {&rotated, &live})
        for (const auto& l : *lines) ASSERT_EQ(l.size(), 999u) << "whole lines only";

    // A second move replaces the older file: about 2 MB at most are kept.
    send(1000);
    rotated = readLines(old);
    live = readLines(file);
    EXPECT_GT(firstNumber(rotated), 0);
    EXPECT_EQ(firstNumber(live), firstNumber(rotated) + static_cast<int>(rotated.size()));
    EXPECT_EQ(firstNumber(live) + static_cast<int>(live.size()), 2500);
    EXPECT_EQ(out.problem(), "");
}
