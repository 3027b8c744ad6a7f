#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

// A sound file under content/. The model only needs what the file header says; the mixer
// backend opens `file` itself.
struct AudioClip {
    std::string name;            // file name without folder and extension ("click")
    std::string path;            // content-relative path ("sounds/click.wav")
    std::filesystem::path file;  // resolved file on disk
    double duration = 0;         // seconds
    int channels = 0;
    int sampleRate = 0;     // frames per second
    int bitsPerSample = 0;  // 0 for compressed formats
};

// Fill channels, sample rate, bits and duration from the bytes of a RIFF/WAVE file.
// False with `error` (naming what is wrong) on anything that is not a readable PCM header.
bool readWavHeader(std::span<const std::uint8_t> bytes, AudioClip& clip, std::string& error);
// Same for an Ogg Vorbis file: the identification header gives channels and rate, the
// granule position of the last page gives the length.
bool readOggHeader(std::span<const std::uint8_t> bytes, AudioClip& clip, std::string& error);

// Read a .wav or .ogg file; the error names `relPath`.
std::shared_ptr<const AudioClip> loadAudioClip(const std::filesystem::path& file, const std::string& relPath,
                                               std::string& error);

}  // namespace engine
