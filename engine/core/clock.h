#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The local wall clock with its UTC offset, from one source that scripts can set and advance.
// It moves on with the engine's real time (virtual in scripted runs), so it never reads the
// system clock after start.
class Clock {
  public:
    struct LocalTime {
        std::int64_t utcMicros;  // microseconds since 1970-01-01 UTC
        int offsetMinutes;       // local minus UTC
    };

    Clock();  // starts at the system clock and the system's local offset

    // ISO 8601 with offset ("2026-12-23T09:30:00+01:00" or "...Z"); false when malformed.
    bool setFromIso(std::string_view text);
    void set(LocalTime t) {
        origin_ = t;
        elapsedMicros_ = 0;
    }
    // Moves the clock; it stops at the first moment of the year 1 or the last of 9999.
    void advanceSeconds(double s);
    void advanceHours(double h) { advanceSeconds(h * 3600.0); }
    // Whether moving by `s` seconds stays within those years.
    bool canAdvanceSeconds(double s) const;
    // 0001-01-01T00:00:00 and 9999-12-31T23:59:59 UTC, in microseconds since 1970.
    static constexpr std::int64_t kEarliestMicros = -62135596800LL * 1000000LL;
    static constexpr std::int64_t kLatestMicros = 253402300799LL * 1000000LL;

    LocalTime now() const { return {origin_.utcMicros + elapsedMicros_, origin_.offsetMinutes}; }
    // Local time in the full-precision round-trip form: "2026-12-23T09:30:00.0000000+01:00".
    std::string nowIso() const { return format(now()); }

    static std::string format(LocalTime t);
    static std::optional<LocalTime> parse(std::string_view text);

  private:
    LocalTime origin_{};
    std::int64_t elapsedMicros_ = 0;
};

}  // namespace engine
