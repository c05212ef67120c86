#pragma once
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace testing_support {

/// A tiny file system of its own (a tmpfs of `bytes`), for what a full disk
/// does. Mounting needs root and a kernel that lets this process mount;
/// available() is false elsewhere and reason() says why, for GTEST_SKIP.
class SmallDisk {
  public:
    explicit SmallDisk(std::size_t bytes = 64 * 1024) {
        path_ = folder_.path().string();
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::geteuid() != 0) {
            reason_ = "mounting a small file system needs root";
        } else if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = "this machine does not allow mounting a tmpfs here";
        } else {
            mounted_ = true;
        }
    }
    ~SmallDisk() {
        // Unmounted first: the folder under the mount goes with folder_.
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    const std::string& path() const { return path_; }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

    /// Fills the disk to the last byte with a file named "filler".
    void Fill() const {
        const std::string chunk(4096, 'x');
        FILE* f = std::fopen(Path("filler").c_str(), "wb");
        if (!f) return;
        while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size() &&
               std::fflush(f) == 0) {
        }
        // The last partial block: byte by byte until nothing more fits.
        while (std::fputc('x', f) != EOF && std::fflush(f) == 0) {
        }
        std::fclose(f);
    }

    /// Makes the whole disk read-only (even root then writes nothing there).
    bool MakeReadOnly() const {
        return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    TempFolder folder_;  // declared first: made before, removed after the mount
    std::string path_;
    std::string reason_;
    bool mounted_ = false;
};

}  // namespace testing_support
