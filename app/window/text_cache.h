#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace app_window {

/// Text labels as textures: white glyphs (the painter tints them with the
/// label's colour, so colour tweens cost nothing), wrapped and aligned,
/// cached by (text, pixel size, wrap width, alignment) with the least
/// recently used entries dropped beyond `capacity`. A label that does not
/// change is rasterised once.
///
/// The font file is read once; one font object per pixel size is opened from
/// it on demand. A missing or unreadable font is logged once and every label
/// then comes back empty.
class TextCache {
  public:
    enum class Align : std::uint8_t { Left, Center, Right };

    struct Rendered {
        SDL_Texture* texture = nullptr;  ///< null: nothing to draw
        int width = 0;                   ///< pixels
        int height = 0;
    };

    /// `renderer` must outlive the cache.
    TextCache(SDL_Renderer* renderer, std::string fontPath, std::size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// `text` at `pixelSize`, broken into lines no wider than `wrapWidth`
    /// pixels (0: only at line breaks), lines aligned within the block. The
    /// texture stays valid until a later Get drops it from the cache; draw it
    /// before asking for more than `capacity` other labels.
    Rendered Get(std::string_view text, int pixelSize, int wrapWidth, Align align);

    /// Drops every texture (the window's scale changed, so sizes did too).
    void Clear();
    /// How many textures the cache has destroyed so far. A texture address
    /// seen before this count last changed may since belong to another label.
    std::uint64_t dropped() const { return dropped_; }

    bool hasFont() const { return !fontData_.empty(); }
    std::size_t size() const { return lru_.size(); }

  private:
    struct Entry {
        std::uint64_t hash;
        std::string text;
        int pixelSize;
        int wrapWidth;
        Align align;
        Rendered rendered;
    };
    using Lru = std::list<Entry>;

    TTF_Font* Font(int pixelSize);
    void LoadFontFile();
    void CloseFonts();

    SDL_Renderer* renderer_;
    std::string fontPath_;
    std::size_t capacity_;
    std::uint64_t dropped_ = 0;
    bool fontTried_ = false;
    std::vector<unsigned char> fontData_;  // backs every opened size
    std::map<int, TTF_Font*> fonts_;       // null: that size could not be opened
    bool openFailureLogged_ = false;
    Lru lru_;  // most recently used first
    std::unordered_multimap<std::uint64_t, Lru::iterator> index_;
    bool renderFailureLogged_ = false;
};

}  // namespace app_window
