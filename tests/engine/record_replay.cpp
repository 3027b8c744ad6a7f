// --record: a session's input written as a script that --script replays to the same state.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/input_recorder.h"
#include "app/scenario.h"
#include "app/ui_commands.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "tests/engine/core_support.h"

namespace {

using coretest::readFile;
using coretest::runGame;
using coretest::stateLines;
using coretest::TempDir;
using coretest::writeFile;
using engine::Input;
using Queued = engine::Input::Queued;

Queued key(const char* name, bool down) {
    Queued q;
    q.kind = Queued::Key;
    q.name = name;
    q.down = down;
    return q;
}
Queued pointer(engine::PointerAction a, float x, float y, int finger = -1) {
    Queued q;
    q.kind = finger < 0 ? Queued::Pointer : Queued::Finger;
    q.index = finger < 0 ? 0 : finger;
    q.action = a;
    q.pos = {x, y};
    return q;
}
Queued pad(Queued::Kind kind, int index, float value, bool down = false) {
    Queued q;
    q.kind = kind;
    q.index = index;
    q.value = value;
    q.down = down;
    return q;
}

bool same(const Queued& a, const Queued& b) {
    return a.kind == b.kind && a.name == b.name && a.down == b.down && a.index == b.index &&
           a.action == b.action && a.pos == b.pos && a.value == b.value && a.w == b.w && a.h == b.h;
}

std::string describe(const Queued& q) {
    std::ostringstream s;
    s << "kind " << q.kind << " name '" << q.name << "' down " << q.down << " index " << q.index << " pos "
      << q.pos.x << "," << q.pos.y << " value " << q.value;
    return s.str();
}

// Each input the recorder writes, run as a command, reaches the next frame exactly as it was
// taken: the same kind, names and bit-equal numbers (thirds and tenths do not survive six digits).
TEST(RecordReplay, EveryInputComesBackExactlyFromItsCommand) {
    using engine::PointerAction;
    const std::vector<Queued> cases = {
        key("W", true),
        key("Space", false),
        pointer(PointerAction::Down, 1.f / 3.f, 719.9f),
        pointer(PointerAction::Move, 1279.123456f, 0.1f),
        pointer(PointerAction::Up, 0.f, 2.5e-5f),
        pointer(PointerAction::Down, 100.7f, 200.3f, 0),
        pointer(PointerAction::Move, 101.f / 7.f, 3.f, 9),
        pad(Queued::Axis, engine::PadLX, -1.f / 3.f),
        pad(Queued::Axis, engine::PadRY, 1.f),
        pad(Queued::Axis, engine::PadRT, 0.1f),
        pad(Queued::Button, engine::PadStart, 0, true),
        pad(Queued::Button, engine::PadRight, 0, false),
        pad(Queued::Pad, 0, 0, false),
        pad(Queued::Wheel, 0, -0.3f),
        [] {
            Queued q;
            q.kind = Queued::Screen;
            q.w = 2560;
            q.h = 1080;
            return q;
        }(),
    };
    for (const Queued& want : cases) {
        const std::string command = app::InputRecorder::commandFor(want);
        SCOPED_TRACE(command);
        ASSERT_FALSE(command.empty()) << describe(want);
        engine::Engine e;
        std::ostringstream out;
        app::ScenarioRunner runner(e, 60, out);
        app::addUiCommands(runner, e);
        // A pad that is plugged in already takes the command as it stands.
        e.service<Input>().queueGamepadConnected(true);
        runner.runFrames(1);
        std::vector<Queued> got;
        e.service<Input>().setListener([&](const std::vector<Queued>& batch) { got = batch; });
        std::istringstream script(command + "\nframes 1\n");
        ASSERT_EQ(runner.run(script), 0) << out.str();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_TRUE(same(got[0], want)) << "got " << describe(got[0]) << "\nwant " << describe(want);
    }
}

// A drive through the menus with presses, keys and the pad, recorded and replayed: the replay
// holds no press, yet ends in the same state (vehicle pose and speed to the printed digits,
// stored values, screens), and the car did move.
TEST(RecordReplay, ScriptedDriveReplaysToTheSameState) {
    TempDir dir;
    const std::string drive = (dir / "drive.txt").string(), rec = (dir / "rec.txt").string();
    writeFile(
        drive,
        "wait 2\npress GoToModeSelection\nwait 0.5\npress ModeHandler.GoToLevelSelection 0\nwait 1.2\n"
        "press LevelControler\nwait 2\npress SelectCar\nwait 8\npress StartGameplayScreen\nframes 2\n"
        "press GamePlayManager.startEngine\nstate\n"
        "key W down\nwait 2\nkey D down\nframes 20\nkey D up\npad LX -0.37\nwait 1\npad LX 0\nkey W up\n"
        "pad RT 0.75\npad LX 0.2\nwait 1.5\npad RT 0\nkey Space down\nwait 0.5\nkey Space up\nframes 7\n"
        "state\n");
    const std::string content = " --data " CP_CONTENT_DIR;
    // A stored text a shell must quote survives the replay's command line.
    auto recorded = runGame(
        "--headless --pref policy=1 --pref Tutorial=1 --pref Tutorials=1 --pref-str \"Who=O'Neil \\\"x\\\" "
        "\\$HOME\" --script " +
        drive + " --record " + rec + content);
    ASSERT_EQ(recorded.status, 0) << recorded.out << recorded.err;
    const auto before = stateLines(recorded.out);
    ASSERT_EQ(before.size(), 2u) << recorded.out;
    ASSERT_TRUE(before[0]["vehicle"].is_object()) << recorded.out;
    const auto& start = before[0]["vehicle"]["position"];
    const auto& end = before[1]["vehicle"]["position"];
    EXPECT_GT(std::hypot(end[0].get<double>() - start[0].get<double>(),
                         end[2].get<double>() - start[2].get<double>()),
              10.0)
        << "the drive should cover some ground";

    std::string script = readFile(rec);
    ASSERT_EQ(script.rfind("#! ", 0), 0u) << script;
    EXPECT_EQ(script.find("press"), std::string::npos) << script;
    for (const char* line :
         {"\nkey W down\n", "\npad connect\n", "\npad LX -0.370000005\n", "\npad RT 0.75\n"})
        EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script;
    const std::string args = script.substr(3, script.find('\n') - 3);
    writeFile(rec, script + "state\n");
    auto replayed = runGame("--headless --script " + rec + " " + args + content);
    ASSERT_EQ(replayed.status, 0) << replayed.out << replayed.err;
    const auto after = stateLines(replayed.out);
    ASSERT_EQ(after.size(), 1u) << replayed.out;
    EXPECT_EQ(after[0].dump(), before[1].dump());
    EXPECT_EQ(after[0]["prefs"]["Who"], "O'Neil \"x\" $HOME");
}

// An idle hour and more between two inputs is written as several frames commands, each within
// what one command may run, adding up to the frames that passed.
TEST(RecordReplay, ALongPauseIsSplitIntoCommandsTheRunnerTakes) {
    TempDir dir;
    const std::string path = (dir / "rec.txt").string();
    const long pause = app::ScenarioRunner::kMaxFrames * 2 + 5;
    {
        engine::Engine e;
        app::InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(path, error)) << error;
        recorder.attach(e, 60, "");
        auto& input = e.service<Input>();
        for (long i = 0; i < pause + 1; ++i) input.onInput();  // the replay's own first frame, then the pause
        input.queueKey("W", true);
        input.onInput();  // takes the key
        input.onInput();  // and one more: the replay ends after both
        recorder.finish();
    }
    std::istringstream in(readFile(path));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (l.empty() || l[0] != '#') lines.push_back(l);
    const std::vector<std::string> want = {"frames 216000", "frames 216000", "frames 5", "key W down",
                                           "frames 2"};
    EXPECT_EQ(lines, want);
}

struct BadRecord {
    const char* label;
    std::string record;  // DIR stands for the test's folder (with s.txt, the script, and store.json), SCRIPT
                         // for the script
    std::string message;
};

class RecordBadPaths : public ::testing::TestWithParam<BadRecord> {};

// A path the recording cannot go to stops the run before anything starts, with the reason, and
// never harms the script.
TEST_P(RecordBadPaths, AreRefusedWithAClearMessage) {
    TempDir dir;
    const std::string script = (dir / "s.txt").string();
    writeFile(script, "frames 1\n");
    writeFile(dir / "store.json", "{\"Coins\": 5}\n");
    std::string record = GetParam().record;
    for (auto [word, value] :
         {std::pair<std::string, std::string>{"SCRIPT", script}, {"DIR", dir.path().string()}})
        for (auto at = record.find(word); at != std::string::npos; at = record.find(word, at + value.size()))
            record.replace(at, word.size(), value);
    auto r = runGame("--headless --data " CP_TEST_DATA "/content --script " + script + " --record " + record);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(readFile(script), "frames 1\n");
    EXPECT_EQ(readFile(dir / "store.json"), "{\"Coins\": 5}\n");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RecordBadPaths,
    ::testing::Values(BadRecord{"Folder", "DIR", "is a folder, not a file"},
                      BadRecord{"MissingFolder", "DIR/no/such/rec.txt", "does not exist"},
                      BadRecord{"TheScriptItself", "SCRIPT", "is the script itself"},
                      BadRecord{"TheScriptByAnotherName", "DIR/./s.txt", "is the script itself"},
                      BadRecord{"TheStore", "DIR/store.json --prefs DIR/store.json",
                                "is the preference store itself"}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
