#include "engine/platform/file_read.h"

#include "engine/platform/file_system.h"

namespace engine {
namespace {

FileRead Failure(FileRead::Status status, std::string error) {
    FileRead r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

}  // namespace

FileRead ReadSmallFile(const std::string& path, std::size_t limit) {
    return ReadSmallFile(Files(), path, limit);
}

FileRead ReadSmallFile(FileSystem& fileSystem, const std::string& path, std::size_t limit) {
    std::vector<std::uint8_t> bytes;
    try {
        // One byte past the limit tells a file at the limit from a longer one.
        std::optional<std::vector<std::uint8_t>> read =
            fileSystem.ReadFileIfPresent(path, limit + 1);
        if (!read) return Failure(FileRead::Status::Missing, MissingFile(path).named());
        bytes = std::move(*read);
    } catch (const FileNotRegular& e) {
        return Failure(FileRead::Status::NotRegular, e.named());
    } catch (const FileError& e) {
        return Failure(FileRead::Status::Failed, e.named());
    }
    if (bytes.size() > limit)
        return Failure(FileRead::Status::TooLarge,
                       path + ": larger than " + std::to_string(limit) + " bytes");
    FileRead r;
    r.status = FileRead::Status::Ok;
    r.bytes.assign(bytes.begin(), bytes.end());
    return r;
}

}  // namespace engine
