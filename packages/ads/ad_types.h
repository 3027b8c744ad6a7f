#pragma once
// The small value types of the local ad network, as an ad SDK hands them out.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ads {

// fill: every load succeeds after a short delay; nofill: the server answers but has no ad;
// offline: nothing reaches the server, so start-up and loads end in network errors.
enum class AdMode { Fill, NoFill, Offline };
std::optional<AdMode> parseAdMode(std::string_view text);
const char* toString(AdMode mode);

// An empty request: no keywords, no extras.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    // "Code: 3, Message: No fill." as the failure arguments print.
    std::string toString() const;
};

// What an impression earned: `value` in millionths of `currencyCode`.
struct AdValue {
    long long value = 0;
    std::string currencyCode;
};

struct Reward {
    double amount = 0;
    std::string type;
};

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
};

// Adapter class name -> its status.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;
};

}  // namespace ads
