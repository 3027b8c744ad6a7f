#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// What a path that is no regular file is, for messages: "a folder", "a FIFO (named pipe)", ...
const char* fileKindName(mode_t mode);

// A regular file the game writes (a screenshot, a recording, the analytics events). Opening
// never blocks and never makes folders: a FIFO, a device, a folder or a missing parent folder
// is refused with a message instead of hanging the game or scattering folders around. The
// descriptor is close-on-exec, so a program the game starts never inherits it.
class OutputFile {
  public:
    enum class Mode { Truncate, Append };

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with `error` (a phrase naming the file) when `path` cannot be written as a file.
    bool open(const std::string& path, Mode mode, std::string& error);
    bool isOpen() const { return fd_ >= 0; }
    // All of `data`, or false with `error` (a full disk, a file size limit).
    bool write(std::string_view data, std::string& error);
    // The file's size now (for an appended file: what was there plus what was written).
    std::size_t size() const { return size_; }
    // False with `error` when a late write error shows.
    bool close(std::string& error);
    void close();

  private:
    int fd_ = -1;
    std::size_t size_ = 0;
    std::string path_;
};

}  // namespace engine
