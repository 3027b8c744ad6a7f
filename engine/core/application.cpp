/*
 * Decides which addresses may go to the browser: openUrl hands one to the opener only after
 * isWebAddress accepts it, and otherwise prints a shortened copy with control characters replaced.
 */
#include "engine/core/application.h"

#include <cctype>
#include <cstdio>

#include "engine/core/utf8.h"

namespace engine {

namespace {

constexpr std::size_t kMaxAddress = 8192;
constexpr std::size_t kShown = 120;  // characters of a refused address a message shows

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool Application::isWebAddress(std::string_view a) {
    if (a.size() > kMaxAddress) return false;
    std::size_t rest;
    if (startsWithNoCase(a, "https://"))
        rest = 8;
    else if (startsWithNoCase(a, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= a.size() || a[rest] == '/') return false;  // no host
    for (char c : a)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

void Application::openUrl(const std::string& address) {
    if (!isWebAddress(address)) {
        // The cut comes first because it can split a multi-byte character, which validUtf8 then
        // gets to see.
        std::string shown = validUtf8(address.substr(0, kShown));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        std::fprintf(stderr, "citypatrol: not opening \"%s\": only http: and https: addresses are opened\n",
                     shown.c_str());
        return;
    }
    // A refused address does not get this far, so lastOpened_ keeps the previous one.
    lastOpened_ = address;
    if (opener_) opener_(address);
}

}  // namespace engine
