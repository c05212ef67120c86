#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/persistence/file_system.h"

namespace save_test {

/// An in-memory file system that can fail any step or cut the power before it.
///
/// It keeps two views of the disk. The visible one is what reads see now. The
/// durable one is what survives a power cut: file data reaches it only through
/// Sync, folder entries (creations, renames, removals) only through
/// SyncFolder. After a cut, Reboot() builds the disk from those two views in
/// the way the test asks: unsynced file data lost (the last synced content
/// comes back), kept, torn halfway, or emptied (the size change reached the
/// journal, the data blocks did not), and unsynced folder entries lost or kept.
/// That is the usual model of a journaling file system: a rename is atomic,
/// nothing else is ordered.
class PowerCutFileSystem : public Dovra::SaveLoadManager::FileSystem {
  public:
    enum class Data { Lost, Kept, Torn, Emptied };
    enum class Entries { Lost, Kept };

    struct PowerCut : std::runtime_error {
        PowerCut() : std::runtime_error("power cut") {}
    };

    /// A file that is already on disk, durably.
    void Seed(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        files_.push_back({bytes, bytes});
        visible_[path] = files_.size() - 1;
        durable_[path] = files_.size() - 1;
    }

    /// Step `step` (counting from 1, over every operation except reads and
    /// removals) fails with SaveFileError.
    void FailAt(int step) { failAt_ = step; }
    /// The power goes off just before step `step`; every later call does nothing.
    void CutPowerAt(int step) { cutAt_ = step; }
    int steps() const { return steps_; }
    /// Every read fails as an I/O error would (until switched off again).
    void FailReads(bool fail) { failReads_ = fail; }

    void Reboot(Data data, Entries entries) {
        for (File& f : files_) {
            if (data == Data::Kept) f.durable = f.visible;
            if (data == Data::Emptied && f.visible != f.durable) f.durable.clear();
            if (data == Data::Torn && f.visible != f.durable) {
                f.durable.assign(f.visible.begin(), f.visible.begin() + static_cast<std::ptrdiff_t>(
                                                                            f.visible.size() / 2));
            }
            f.visible = f.durable;
        }
        if (entries == Entries::Kept) durable_ = visible_;
        visible_ = durable_;
        open_.clear();
        off_ = false;
        cutAt_ = failAt_ = -1;
    }

    bool Exists(const std::string& path) const { return visible_.count(path) != 0; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, file] : visible_) names.push_back(name);
        return names;
    }

    std::vector<std::uint8_t> ReadFile(const std::string& path, std::size_t limit) override {
        if (failReads_)
            throw Dovra::SaveLoadManager::SaveFileError("cannot read " + path + ": I/O error");
        auto it = visible_.find(path);
        if (it == visible_.end())
            throw Dovra::SaveLoadManager::SaveFileMissing("cannot open " + path + ": missing");
        const std::vector<std::uint8_t>& bytes = files_[it->second].visible;
        return {bytes.begin(),
                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(limit, bytes.size()))};
    }

    Handle CreateForWrite(const std::string& path) override {
        Step("create");
        auto it = visible_.find(path);
        std::size_t file;
        if (it != visible_.end()) {
            file = it->second;
            files_[file].visible.clear();
        } else {
            files_.push_back({});
            file = files_.size() - 1;
            visible_[path] = file;
        }
        open_[nextHandle_] = file;
        return nextHandle_++;
    }

    void Write(Handle h, std::span<const std::uint8_t> bytes) override {
        Step("write");
        std::vector<std::uint8_t>& data = files_[open_.at(h)].visible;
        data.insert(data.end(), bytes.begin(), bytes.end());
    }

    void Sync(Handle h) override {
        Step("sync");
        File& f = files_[open_.at(h)];
        f.durable = f.visible;
    }

    void Close(Handle h) override {
        if (off_) return;
        open_.erase(h);
        Step("close");
    }

    void Rename(const std::string& from, const std::string& to) override {
        Step("rename");
        visible_[to] = visible_.at(from);
        visible_.erase(from);
    }

    void SyncFolder(const std::string&) override {
        Step("folder sync");
        durable_ = visible_;
    }

    void Remove(const std::string& path) noexcept override {
        if (!off_) visible_.erase(path);
    }

  private:
    struct File {
        std::vector<std::uint8_t> visible;
        std::vector<std::uint8_t> durable;
    };

    void Step(const char* what) {
        if (off_) throw PowerCut();
        ++steps_;
        if (steps_ == cutAt_) {
            off_ = true;
            throw PowerCut();
        }
        if (steps_ == failAt_)
            throw Dovra::SaveLoadManager::SaveFileError(std::string(what) + " failed");
    }

    std::vector<File> files_;
    std::map<std::string, std::size_t> visible_;
    std::map<std::string, std::size_t> durable_;
    std::map<Handle, std::size_t> open_;
    Handle nextHandle_ = 3;
    int steps_ = 0;
    int failAt_ = -1;
    int cutAt_ = -1;
    bool off_ = false;
    bool failReads_ = false;
};

}  // namespace save_test
