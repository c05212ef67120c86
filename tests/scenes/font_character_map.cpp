#include "tests/scenes/font_character_map.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace scene_test {
namespace {

/// Big-endian reads that refuse to run past the end of the font.
class Reader {
  public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    std::uint32_t U16(std::size_t at) const { return Take(at, 2); }
    std::uint32_t U32(std::size_t at) const { return Take(at, 4); }

  private:
    std::uint32_t Take(std::size_t at, std::size_t n) const {
        if (at > bytes_.size() || bytes_.size() - at < n)
            throw std::runtime_error("the font ends inside a table");
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes_[at + i]);
        return v;
    }
    const std::string& bytes_;
};

}  // namespace

FontCharacterMap::FontCharacterMap(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = path.string() + ": cannot be read";
        return;
    }
    const std::string font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        Read(font);
    } catch (const std::exception& e) {
        ranges_.clear();
        error_ = path.string() + ": " + e.what();
    }
}

void FontCharacterMap::Read(const std::string& font) {
    const Reader r(font);
    // The table directory: tag, checksum, offset, length for each table.
    const std::uint32_t tables = r.U16(4);
    std::size_t cmap = 0;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + 16 * static_cast<std::size_t>(i);
        if (font.compare(entry, 4, "cmap") == 0) cmap = r.U32(entry + 8);
    }
    if (cmap == 0) throw std::runtime_error("no cmap table");

    // Unicode subtables: platform 0 (Unicode) or 3 (Windows) with encoding
    // 10 (full range, format 12) or 1 (BMP, format 4).
    std::size_t full = 0, bmp = 0;
    const std::uint32_t subtables = r.U16(cmap + 2);
    for (std::uint32_t i = 0; i < subtables; ++i) {
        const std::size_t record = cmap + 4 + 8 * static_cast<std::size_t>(i);
        const std::size_t at = cmap + r.U32(record + 4);
        const std::uint32_t format = r.U16(at);
        if (format == 12 && !full) full = at;
        if (format == 4 && !bmp) bmp = at;
    }
    if (full) {
        const std::uint32_t groups = r.U32(full + 12);
        for (std::uint32_t g = 0; g < groups; ++g) {
            const std::size_t at = full + 16 + 12 * static_cast<std::size_t>(g);
            const char32_t first = r.U32(at), last = r.U32(at + 4);
            const std::uint32_t glyph = r.U32(at + 8);
            if (last < first) throw std::runtime_error("a cmap group ends before it starts");
            // Only the group's first character can land on glyph 0.
            const char32_t from = glyph == 0 ? first + 1 : first;
            if (from <= last) ranges_.emplace_back(from, last);
        }
    } else if (bmp) {
        const std::uint32_t segments = r.U16(bmp + 6) / 2;
        const std::size_t ends = bmp + 14, starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments, rangeOffsets = deltas + 2 * segments;
        for (std::uint32_t s = 0; s < segments; ++s) {
            const char32_t first = r.U16(starts + 2 * s), last = r.U16(ends + 2 * s);
            const std::uint32_t delta = r.U16(deltas + 2 * s);
            const std::uint32_t rangeOffset = r.U16(rangeOffsets + 2 * s);
            for (char32_t c = first; c <= last && c != 0xFFFF; ++c) {
                std::uint32_t glyph = 0;
                if (rangeOffset == 0) {
                    glyph = (c + delta) & 0xFFFF;
                } else {
                    glyph = r.U16(rangeOffsets + 2 * s + rangeOffset + 2 * (c - first));
                    if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
                }
                if (glyph != 0) ranges_.emplace_back(c, c);
            }
        }
    } else {
        throw std::runtime_error("no Unicode subtable of format 12 or 4 in cmap");
    }
    std::sort(ranges_.begin(), ranges_.end());
}

bool FontCharacterMap::Has(char32_t c) const {
    const auto after =
        std::upper_bound(ranges_.begin(), ranges_.end(), std::make_pair(c, U'\U0010FFFF'));
    return after != ranges_.begin() && std::prev(after)->first <= c &&
           c <= std::prev(after)->second;
}

std::size_t FontCharacterMap::size() const {
    std::size_t n = 0;
    for (const auto& [first, last] : ranges_) n += last - first + 1;
    return n;
}

std::vector<char32_t> CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || utf8.size() - i < length) return {};
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return {};
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kLeast[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return {};
        out.push_back(c);
        i += length;
    }
    return out;
}

}  // namespace scene_test
