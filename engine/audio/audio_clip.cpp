/*
 * Reads a sound file's channels, sample rate, sample size and duration from its bytes, without
 * decoding any samples. loadAudioClip loads the whole file, chooses a reader by extension and puts
 * the path in front of whatever error the reader reports. The two readers walk the container
 * through the small little-endian helpers, which check no bounds, so each reader tests the size
 * before it reads a field. A reader may leave the clip partly filled when it fails, and
 * loadAudioClip then drops it.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

// Assembles the value byte by byte, so host byte order and alignment don't matter. The bytes 44 AC
// 00 00 (hex) give 44100. The caller must ensure that four bytes exist at `at`.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint64_t le64(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint64_t>(le32(b, at)) | static_cast<std::uint64_t>(le32(b, at + 4)) << 32;
}
bool tagAt(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    // The size test comes first, so a tag cut off by the end of the data is a mismatch, not a read
    // past it.
    return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

bool readWavHeader(std::span<const std::uint8_t> b, AudioClip& clip, std::string& error) {
    if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool haveFormat = false;
    std::uint32_t bytesPerSecond = 0;
    // Chunks follow one another, each padded to an even size; only "fmt " and "data" matter.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        // A chunk starts with a four-byte tag and a four-byte size that doesn't count these eight
        // bytes; the loop condition guarantees they are present.
        const std::uint32_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        if (tagAt(b, at, "fmt ")) {
            if (size < 16 || body + 16 > b.size()) {
                error = "WAV format chunk is truncated";
                return false;
            }
            const std::uint16_t format = le16(b, body);
            clip.channels = le16(b, body + 2);
            clip.sampleRate = static_cast<int>(le32(b, body + 4));
            bytesPerSecond = le32(b, body + 8);
            clip.bitsPerSample = le16(b, body + 14);
            // 1 = integer PCM, 3 = float PCM, 0xFFFE = extensible (PCM inside).
            if (format != 1 && format != 3 && format != 0xFFFE) {
                error = "WAV data is compressed (format " + std::to_string(format) + "); only PCM is read";
                return false;
            }
            // A zero byte rate must be refused here because the duration is divided by it.
            if (clip.channels < 1 || clip.sampleRate < 1 || bytesPerSecond == 0 || clip.bitsPerSample < 8) {
                error = "WAV format chunk has no channels, rate or sample size";
                return false;
            }
            haveFormat = true;
        } else if (tagAt(b, at, "data")) {
            // The byte rate comes from the format chunk, so without it the data size can't be
            // turned into seconds.
            if (!haveFormat) {
                error = "WAV data chunk comes before its format chunk";
                return false;
            }
            // A streamed file may leave the size at its maximum; count what is really there.
            const std::size_t available = b.size() - body;
            const std::size_t dataBytes = std::min<std::size_t>(size, available);
            // For 16-bit stereo at 44100 Hz the rate is 176400 bytes per second, so 352800 bytes
            // last 2 seconds.
            clip.duration = static_cast<double>(dataBytes) / bytesPerSecond;
            return true;
        }
        // Compares with the bytes left instead of adding size to body, which can't overflow; body
        // never exceeds the buffer here.
        if (size > b.size() - body) break;
        // An odd size skips one pad byte: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1u);
    }
    error = haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk";
    return false;
}

bool readOggHeader(std::span<const std::uint8_t> b, AudioClip& clip, std::string& error) {
    // First page: 27-byte header, segment table, then the identification packet
    // (0x01 "vorbis", version, channels, rate).
    if (b.size() < 28 || !tagAt(b, 0, "OggS")) {
        error = "not an Ogg file (no OggS page)";
        return false;
    }
    // Byte 26 holds the number of segment table entries, one byte each, so with one entry the
    // packet starts at 28.
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    // Sixteen bytes reach to the end of the sample rate, the last field read from the packet.
    if (packet + 16 > b.size() || b[packet] != 1 ||
        !std::equal(b.begin() + static_cast<std::ptrdiff_t>(packet) + 1,
                    b.begin() + static_cast<std::ptrdiff_t>(packet) + 7, "vorbis")) {
        error = "Ogg file does not start with a Vorbis identification header";
        return false;
    }
    // The type byte, the six letters and the four-byte version put the channel count at 11 and the
    // rate at 12.
    clip.channels = b[packet + 11];
    clip.sampleRate = static_cast<int>(le32(b, packet + 12));
    // Vorbis is lossy and has no fixed sample size, so 0 stands for none.
    clip.bitsPerSample = 0;
    if (clip.channels < 1 || clip.sampleRate < 1) {
        error = "Ogg Vorbis header has no channels or rate";
        return false;
    }
    // The last page's granule position is the number of frames in the stream.
    for (std::size_t at = b.size() - 4; at > 0; --at) {
        // Searching backwards from the last place a tag fits finds the final page first. The
        // granule position follows the tag, a version byte and a flags byte, hence offset 6; 96000
        // frames at 48000 Hz make 2 seconds.
        if (tagAt(b, at, "OggS") && at + 14 <= b.size()) {
            const std::uint64_t granule = le64(b, at + 6);
            if (granule == ~std::uint64_t{0}) continue;  // a page with no completed packet
            clip.duration = static_cast<double>(granule) / clip.sampleRate;
            return true;
        }
    }
    error = "Ogg file has no page with a length";
    return false;
}

std::shared_ptr<const AudioClip> loadAudioClip(const std::filesystem::path& file, const std::string& relPath,
                                               std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = relPath + ": cannot be read";
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto clip = std::make_shared<AudioClip>();
    clip->name = file.stem().string();
    clip->path = relPath;
    clip->file = file;
    std::string why;
    std::string ext = file.extension().string();
    // Lower-casing lets ".WAV" match too. The lambda takes unsigned char because tolower is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool ok;
    if (ext == ".wav")
        ok = readWavHeader(bytes, *clip, why);
    else if (ext == ".ogg")
        ok = readOggHeader(bytes, *clip, why);
    else {
        ok = false;
        why = "not a sound file (expected .wav or .ogg)";
    }
    if (!ok) {
        error = relPath + ": " + why;
        return nullptr;
    }
    return clip;
}

}  // namespace engine
