#pragma once
// The local progression analytics service: progression, design and ad events. Events sent
// before `initialise` are queued and go out, in order, once it has run.
#include <mutex>
#include <string_view>

#include "engine/core/service.h"

namespace analytics {

class EventFile;

// As the service names them.
enum class ProgressionStatus { Start, Complete };
enum class AdAction { Clicked, Show, Request };
enum class AdType { Interstitial, Banner };

// What the service tells about the player's tracking authorisation (on phones that ask).
class TrackingAuthorisationListener {
  public:
    virtual ~TrackingAuthorisationListener() = default;
    virtual void notDetermined() = 0;
    virtual void restricted() = 0;
    virtual void denied() = 0;
    virtual void authorised() = 0;
};

class ProgressionAnalytics : public engine::Service {
  public:
    explicit ProgressionAnalytics(engine::Engine& e);

    // Repeating it does nothing more.
    void initialise();
    bool initialised() const;
    int initialiseCalls() const;

    // Any thread.
    void progressionEvent(ProgressionStatus status, std::string_view name);
    void progressionEvent(ProgressionStatus status, std::string_view name, std::string_view name2);
    void designEvent(std::string_view name, float value);
    void adEvent(AdAction action, AdType type, std::string_view sdkName, std::string_view placement);

  private:
    void send(std::string line);
    EventFile& file_;
    mutable std::mutex mutex_;  // initialised_ against senders on other threads
    bool initialised_ = false;
    int initialiseCalls_ = 0;
};

}  // namespace analytics
