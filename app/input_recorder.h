#pragma once
#include <string>
#include <vector>

#include "engine/core/output_file.h"
#include "engine/input/input.h"

namespace engine {
class Engine;
}

namespace app {

// Writes the input a session's frames took, in order, as a scenario script that --script
// replays to the same state: a first line "#! ARGS" with what the replay's command line needs
// (screen size, frame rate, the wall clock and the stored values at the start), then `frames N`
// for the frames between inputs and, for each input, the command that queues it (`key`,
// `pointer`, `touch`, `pad`, `wheel`, `screen` for a window that changed size). The replay runs its first
// frame before the script's first line, as every script does, so input is written from the second frame on.
class InputRecorder {
  public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or empties) `path`; false with `error` when it cannot be written (a FIFO, a
    // device, a folder, a missing folder).
    bool open(const std::string& path, std::string& error);
    // From now on every frame's input goes to the file. `fps` and `extraArgs` (already quoted
    // for a shell) go onto the replay's command line with the clock and the store as they are.
    void attach(engine::Engine& engine, int fps, const std::string& extraArgs);
    // The frames after the last input, so the replay ends where the session did. False (said
    // on standard error) when any of the recording could not be written.
    bool finish();

    // One applied input as a scenario command ("key W down"); empty for what no command replays.
    static std::string commandFor(const engine::Input::Queued& q);

  private:
    void onFrame(const std::vector<engine::Input::Queued>& batch);
    void writeHeader(const std::vector<engine::Input::Queued>& firstBatch);
    // `frames` lines until the replay has run `frame` frames.
    void writeFramesTo(long frame);
    void put(const std::string& text);

    engine::OutputFile file_;
    std::string writeError_;  // the first failed write
    bool ok_ = true;
    std::string path_;
    engine::Engine* engine_ = nullptr;
    std::string args_;      // the replay's command line without --size
    std::string lostKeys_;  // stored texts one line cannot carry
    long frame_ = 0;        // frames seen so far
    long written_ = 1;      // frames the replay will have run at the current line
    bool headerDone_ = false;
    bool finished_ = false;
};

}  // namespace app
