/*
 * Keeps the time as an origin plus the microseconds passed since, and converts it to and from ISO
 * text. Advancing changes only the count, while setting replaces the origin and zeroes the count.
 * The moment itself is held in UTC: parse takes the offset off and format adds it back. Both go
 * through a day number counted from 1970, which the calendar helpers turn into a date and back.
 */
#include "engine/core/clock.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down; yoe then
    // stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months count from March as 0, and (153 * month + 2) / 5 is the number of days before that
    // month: 0 for March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. That date gives
    // era 4 and doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil. Day 0 gives doy 306 and mp 10, so the month is 1, the day 1, and
// the year 1969 becomes 1970 in the last step.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The terms take out leap days before dividing by 365. Without the last one, the final day of
    // an era, 146096, would give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

// The month must be 1 to 12, as it indexes the table; parse tests it before calling this.
int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// Digits are checked one by one because from_chars alone would accept a minus sign or stop early
// at a stray character.
bool readInt(std::string_view s, std::size_t pos, std::size_t len, int& out) {
    if (pos + len > s.size()) return false;
    for (std::size_t i = pos; i < pos + len; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    auto r = std::from_chars(s.data() + pos, s.data() + pos + len, out);
    return r.ec == std::errc{};
}

}  // namespace

Clock::Clock() {
    const auto now = std::chrono::system_clock::now();
    const std::int64_t micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds and the offset is kept in whole minutes: 3600 becomes 60.
    origin_ = {micros, static_cast<int>(local.tm_gmtoff / 60)};
}

bool Clock::canAdvanceSeconds(double s) const {
    if (!std::isfinite(s)) return false;
    const std::int64_t cur = now().utcMicros;
    const double d = s * 1e6;
    return d <= static_cast<double>(kLatestMicros - cur) && d >= static_cast<double>(kEarliestMicros - cur);
}

void Clock::advanceSeconds(double s) {
    if (!std::isfinite(s)) return;
    // Kept within the years the stored form can write; it stops at either end.
    const std::int64_t cur = now().utcMicros;
    // Compared as a double before any cast, since a huge step would not fit in 64 bits. NaN was
    // refused above because it would fail both comparisons and reach the cast.
    const double d = s * 1e6;
    std::int64_t to;
    if (d >= static_cast<double>(kLatestMicros - cur))
        to = kLatestMicros;
    else if (d <= static_cast<double>(kEarliestMicros - cur))
        to = kEarliestMicros;
    else
        to = cur + static_cast<std::int64_t>(d);
    // Stored relative to the origin, because now() adds the two.
    elapsedMicros_ = to - origin_.utcMicros;
}

bool Clock::setFromIso(std::string_view text) {
    auto t = parse(text);
    // Text that does not parse leaves the clock as it was.
    if (!t) return false;
    set(*t);
    return true;
}

std::optional<Clock::LocalTime> Clock::parse(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS[.fraction](Z|+HH:MM|-HH:MM)
    int y, mo, d, h, mi, se;
    // The shortest valid text is 19 characters of date and time plus "Z". This length check also
    // makes the fixed indexes below it valid.
    if (s.size() < 20 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' ||
        s[16] != ':')
        return std::nullopt;
    if (!readInt(s, 0, 4, y) || !readInt(s, 5, 2, mo) || !readInt(s, 8, 2, d) || !readInt(s, 11, 2, h) ||
        !readInt(s, 14, 2, mi) || !readInt(s, 17, 2, se))
        return std::nullopt;
    // Only times that exist: no 30 February, no leap seconds (the clock cannot show them).
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || se > 59)
        return std::nullopt;
    std::size_t pos = 19;
    std::int64_t micros = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        std::int64_t scale = 100000;
        std::size_t digits = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // ".25" adds 200000 and then 50000 microseconds. After six digits the scale reaches 0,
            // and further digits are accepted but dropped.
            if (scale > 0) micros += (s[pos] - '0') * scale;
            scale /= 10;
            ++pos;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
    }
    int offset = 0;
    if (pos < s.size() && s[pos] == 'Z') {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        int oh, om;
        if (!readInt(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !readInt(s, pos + 4, 2, om))
            return std::nullopt;
        if (oh > 23 || om > 59) return std::nullopt;
        // "-05:30" becomes -330: the sign applies to hours and minutes together.
        offset = (oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    // Anything left after the offset makes the whole text invalid.
    if (pos != s.size()) return std::nullopt;
    const std::int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    const std::int64_t localSeconds = days * 86400 + h * 3600 + mi * 60 + se;
    // Local minus offset is UTC: 09:30 at +01:00 is stored as 08:30.
    return LocalTime{(localSeconds - offset * 60) * 1000000 + micros, offset};
}

std::string Clock::format(LocalTime t) {
    const std::int64_t localMicros = t.utcMicros + static_cast<std::int64_t>(t.offsetMinutes) * 60 * 1000000;
    std::int64_t secs = localMicros / 1000000;
    std::int64_t frac = localMicros % 1000000;
    // Remainders take the sign of the dividend, so times before 1970 borrow from the next unit up.
    // One microsecond before 1970 becomes second -1 with 999999, and below that day -1 with 86399
    // seconds, which is 23:59:59.
    if (frac < 0) {
        frac += 1000000;
        secs -= 1;
    }
    std::int64_t days = secs / 86400;
    std::int64_t rem = secs % 86400;
    if (rem < 0) {
        rem += 86400;
        days -= 1;
    }
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    // The sign is printed separately, so the parts must be positive: -90 gives "-01:30".
    const int off = t.offsetMinutes < 0 ? -t.offsetMinutes : t.offsetMinutes;
    char buf[64];
    // The fraction has seven digits, so microseconds are multiplied by ten: 250000 prints as
    // ".2500000".
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lld%c%02d:%02d",
                  static_cast<long long>(y), m, d, static_cast<long long>(rem / 3600),
                  static_cast<long long>(rem / 60 % 60), static_cast<long long>(rem % 60),
                  static_cast<long long>(frac * 10), t.offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
    return buf;
}

}  // namespace engine
