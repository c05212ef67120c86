/*
 * Maps an emoji texture name to the path of its SVG file, and picks the side to rasterise a
 * picture at. PictureFilePath relies on PictureFileName, which decodes the text after the prefix
 * through NextCodePoint. One malformed sequence rejects the whole name, and that empty result
 * passes up as an empty path.
 */
#include "app/window/picture_files.h"

#include <cstdint>
#include <cstdio>

namespace app_window {
namespace {

constexpr std::string_view kEmojiPrefix = "emoji:";
constexpr char32_t kPresentationSelector = 0xFE0F;

/// The code point at `text[at]`, moving `at` past it; false for a byte
/// sequence that is not UTF-8 (overlong, a surrogate, past U+10FFFF, cut).
bool NextCodePoint(std::string_view text, std::size_t& at, char32_t& out) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return false;
    }
    // Checked before the loop, so a sequence cut short is never read past the end of the text.
    if (at + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return false;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by length: the least value that needs that many bytes. C0 80 decodes to 0 in two
    // bytes, below 0x80, so it is refused.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    at += length;
    out = value;
    return true;
}

}  // namespace

std::string PictureFileName(std::string_view texture) {
    if (!texture.starts_with(kEmojiPrefix)) return {};
    const std::string_view text = texture.substr(kEmojiPrefix.size());
    std::string name;
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        if (!NextCodePoint(text, at, c)) return {};
        // Skipped before the separator is added, so no stray '-' is left behind.
        if (c == kPresentationSelector) continue;
        char hex[12];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(c));
        if (!name.empty()) name += '-';
        name += hex;
    }
    return name.empty() ? std::string() : name + ".svg";
}

std::filesystem::path PictureFilePath(const std::filesystem::path& contentRoot,
                                      std::string_view texture) {
    const std::string name = PictureFileName(texture);
    // Without this, the result would be the picture folder itself.
    if (name.empty()) return {};
    return contentRoot / kPictureFolder / name;
}

int PictureSide(float shownPixels) {
    // 300 pixels gives 128, 256, then 512; doubling from 128 lands exactly on 2048, where it
    // stops.
    int side = kLeastPictureSide;
    while (side < kMostPictureSide && static_cast<float>(side) < shownPixels) side *= 2;
    return side;
}

}  // namespace app_window
