#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/game_data.h"

// The save file's content: one MS-NRBF stream (the .NET remoting binary format)
// of the GameData graph, byte for byte what .NET's BinaryFormatter writes for
// the same five classes, so that a .NET program declaring them reads our files
// and we read its files.

namespace Dovra::SaveLoadManager {

/// The assembly name written in the stream's library record. Readers accept any
/// name there; this is the one our writer uses.
inline constexpr std::string_view kGameLibraryName =
    "QuizDuel, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Bounds of the RemoteLevelOrder a save may hold when read: a longer one is
/// left out (the save reads with no order) and never written.
inline constexpr std::size_t kMaxRemoteLevelOrderBytes = 64 * 1024;
inline constexpr std::size_t kMaxRemoteLevelOrderNames = 1000;

/// The stream cannot be read as a saved game. what() names the problem and the
/// byte offset where it was found ("at byte 57: ...").
class SaveFormatError : public std::runtime_error {
  public:
    SaveFormatError(std::size_t offset, const std::string& problem);
    /// Replaces the message (for callers that add the file name) and keeps the offset.
    SaveFormatError(const std::string& message, std::size_t offset);

    std::size_t offset() const { return offset_; }

  private:
    std::size_t offset_;
};

/// Replaces `out` with the stream of `gameData`. Reuses `out`'s capacity, so a
/// caller that keeps one buffer saves without allocating.
/// Throws std::length_error for a RemoteLevelOrder longer than the format allows.
void WriteGameDataStream(const GameData& gameData, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> WriteGameDataStream(const GameData& gameData);

/// Reads one stream from untrusted bytes into `out` (every field is overwritten).
/// Returns false, leaving `out` unchanged, when the stream's root is null.
/// Bytes after the message-end record are ignored. Throws SaveFormatError for
/// anything that is not a well-formed GameData graph; never reads out of
/// bounds, never allocates more than the input justifies, never recurses on
/// input depth. A RemoteLevelOrder past its bounds reads as none; `note`,
/// when given, then says so (and is empty otherwise).
bool ReadGameDataStream(std::span<const std::uint8_t> bytes, GameData& out,
                        std::string* note = nullptr);

/// As above; an empty pointer for a null root.
std::shared_ptr<GameData> ReadGameDataStream(std::span<const std::uint8_t> bytes,
                                             std::string* note = nullptr);

}  // namespace Dovra::SaveLoadManager
