#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace app_window {

/// The pictures behind the engine's named textures, decoded on first use
/// and kept, by name, until the cache is destroyed (names never change what
/// they show, so nothing is reloaded).
///
/// A name "emoji:<text>" is drawn with the colour emoji font, centred in a
/// square. Any other name is an image file, looked up under the content root
/// first and then as given. A texture that cannot be made (no font, no file,
/// an undecodable file) becomes a small chequered placeholder in a colour
/// derived from its name, and the reason is logged once per name.
class TextureCache {
  public:
    /// `renderer` must outlive the cache.
    TextureCache(SDL_Renderer* renderer, std::string contentRoot, std::string emojiFontPath);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The SDL texture showing `texture`, valid until the cache is
    /// destroyed; null only when the renderer cannot make even a placeholder
    /// (then callers draw in the plain colour).
    SDL_Texture* Get(const engine::Texture& texture);

    static constexpr std::string_view kEmojiPrefix = "emoji:";
    /// The one strike size of the colour emoji font.
    static constexpr int kEmojiStrike = 109;

  private:
    SDL_Texture* Make(const std::string& name);
    SDL_Texture* MakeEmoji(const std::string& name);
    SDL_Texture* MakeFromFile(const std::string& name);
    SDL_Texture* MakePlaceholder(const std::string& name);
    /// Uploads and frees `surface`; null (logged) if the upload fails.
    SDL_Texture* Upload(SDL_Surface* surface, const std::string& name);
    void LogOnce(const std::string& name, const std::string& reason);

    SDL_Renderer* renderer_;
    std::string contentRoot_;
    std::string emojiFontPath_;
    TTF_Font* emojiFont_ = nullptr;
    bool emojiFontTried_ = false;
    std::unordered_map<std::string, SDL_Texture*> textures_;
    std::unordered_set<std::string> logged_;
};

}  // namespace app_window
