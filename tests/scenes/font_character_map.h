#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace scene_test {

/// The characters a TrueType or OpenType font draws, read from its `cmap`
/// table (the full-range Unicode subtable, format 12, or else the BMP one,
/// format 4). A character mapped to glyph 0 counts as missing: that glyph is
/// the font's "no such character" box.
class FontCharacterMap {
  public:
    /// Reads the font at `path`; on failure `error()` says why and the map
    /// holds nothing.
    explicit FontCharacterMap(const std::filesystem::path& path);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool Has(char32_t c) const;
    std::size_t size() const;

  private:
    void Read(const std::string& font);

    /// Inclusive ranges of characters with a glyph, in ascending order.
    std::vector<std::pair<char32_t, char32_t>> ranges_;
    std::string error_;
};

/// The code points of UTF-8 text; none (an empty list) when it is not valid UTF-8.
std::vector<char32_t> CodePoints(const std::string& utf8);

}  // namespace scene_test
