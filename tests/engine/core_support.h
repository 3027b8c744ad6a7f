#pragma once
// Helpers shared by the engine core, preference, content and scenario tests.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace coretest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A fresh folder under the system temporary folder, removed at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "cp-coretest-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& rel) const { return path_ / rel; }

  private:
    fs::path path_;
};

// Records its lifecycle hooks as "NAME:hook" into a shared list.
class Recorder : public engine::Behaviour {
  public:
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

  private:
    void note(const char* what) { log->push_back(gameObject().name() + ":" + what); }
};

// Attaches a Recorder writing into `log`, so that even awake and enable are recorded.
inline Recorder& addRecorder(engine::GameObject& o, std::shared_ptr<std::vector<std::string>> log) {
    auto r = std::make_shared<Recorder>();
    r->log = std::move(log);
    o.addComponent(r);
    return *r;
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the game binary with `args` (already shell-quoted where needed), capturing its output.
inline RunResult runGame(const std::string& args, const std::string& input = "/dev/null") {
    TempDir tmp;
    const std::string out = (tmp / "out").string(), err = (tmp / "err").string();
    const std::string cmd =
        std::string("'") + CP_GAME_BINARY + "' " + args + " >" + out + " 2>" + err + " <" + input;
    const int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

// Runs a whole shell command line (a game run with a set-up before it), capturing its output.
inline RunResult runCommand(const std::string& command) {
    TempDir tmp;
    const std::string out = (tmp / "out").string(), err = (tmp / "err").string();
    const int raw = std::system((command + " >" + out + " 2>" + err + " </dev/null").c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

// The JSON objects a run printed (the `state` lines), in order.
inline std::vector<nlohmann::json> stateLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace coretest
