#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Application services: quit, frame-rate target, screen sleep and opening an address.
class Application {
  public:
    // Opens an address in the browser; the address is one argument, never a shell line.
    using UrlOpener = std::function<bool(const std::string&)>;

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Frames per second to aim for; -1 means the platform's default.
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    // Seconds of inactivity before the screen may sleep; -1 never sleeps.
    void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
    int sleepTimeout() const { return sleepTimeout_; }

    // Only web addresses (http: and https:) are opened; anything else is refused with a line
    // on standard error. Without an opener (headless runs) the address is only recorded.
    void openUrl(const std::string& address);
    const std::string& lastOpened() const { return lastOpened_; }
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
    // "http://..." or "https://..." with a host, no spaces and no control characters.
    static bool isWebAddress(std::string_view address);

  private:
    bool quitRequested_ = false;
    int targetFrameRate_ = -1;
    int sleepTimeout_ = -2;  // the system setting
    std::string lastOpened_;
    UrlOpener opener_;
};

}  // namespace engine
