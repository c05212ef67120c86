#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

/// SHA-256, for the content hash a run records: fed in pieces, read once.
class Sha256 {
  public:
    Sha256();
    void Add(std::string_view bytes);
    /// The digest as 64 lowercase hex digits; the object is spent afterwards.
    std::string HexDigest();

  private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t used_ = 0;
    std::uint64_t bytes_ = 0;
};

}  // namespace sim

namespace sim {

/// The content files a run plays, in the order the content hash takes
/// them. tuning.json may be absent (the duel's defaults).
inline constexpr const char* kContentFiles[] = {"levels.json", "opponents.json", "questions.json",
                                                "tuning.json"};

/// SHA-256 over the content files of `folder`: for each file of
/// kContentFiles present, its name, a zero byte, its size in decimal, a zero
/// byte and its bytes. Throws std::runtime_error naming a file that cannot
/// be read.
std::string ContentSha256(const std::string& folder);

}  // namespace sim
