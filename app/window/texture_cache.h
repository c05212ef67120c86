#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
/// A name "emoji:<text>" is drawn from its picture file, the SVG that
/// PictureFilePath names under the content root, rasterised at the size it
/// is shown at: a picture is made again, larger, when it is drawn larger
/// than it was made (in steps of powers of two, so a growing card makes a
/// few sizes, not one a frame). Without that file (a picture the pick
/// script has not picked yet) the emoji is drawn with the colour emoji font,
/// centred in a square, and that is logged once. Any other name is an image
/// file, looked up under the content root first and then as given. A
/// texture that cannot be made (no font, no file, an undecodable file)
/// becomes a small chequered placeholder in a colour derived from its name,
/// and the reason is logged once per name.
class TextureCache {
  public:
    /// `renderer` must outlive the cache.
    TextureCache(SDL_Renderer* renderer, std::string contentRoot, std::string emojiFontPath);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The SDL texture showing `texture` drawn `shownPixels` output pixels
    /// across (0: not known), valid until the cache is destroyed; null only
    /// when the renderer cannot make even a placeholder (then callers draw
    /// in the plain colour).
    SDL_Texture* Get(const engine::Texture& texture, float shownPixels = 0);

    /// Starts a frame's budget: a picture above kQuickPictureSide takes
    /// about 10 ms to rasterise at 1024, so one such picture is made a
    /// frame; the others show a quick or their former copy until a later
    /// frame makes them (a deck of cards no longer stalls its first frame).
    void NewFrame() { largeMadeThisFrame_ = 0; }
    static constexpr int kQuickPictureSide = 256;

    static constexpr std::string_view kEmojiPrefix = "emoji:";
    /// The one strike size of the colour emoji font.
    static constexpr int kEmojiStrike = 109;

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        /// The side a picture file was rasterised at; 0 for every other
        /// kind of texture, which is made once.
        int pictureSide = 0;
    };

    Entry Make(const std::string& name, int pictureSide);
    SDL_Texture* MakePicture(const std::string& path, const std::string& name, int side);
    SDL_Texture* MakeEmoji(const std::string& name);
    SDL_Texture* MakeFromFile(const std::string& name);
    SDL_Texture* MakePlaceholder(const std::string& name);
    /// Uploads and frees `surface`; null (logged) if the upload fails.
    SDL_Texture* Upload(SDL_Surface* surface, const std::string& name);
    void LogOnce(const std::string& name, const std::string& reason,
                 const std::string& shown = "shows a placeholder");

    SDL_Renderer* renderer_;
    std::string contentRoot_;
    std::string emojiFontPath_;
    TTF_Font* emojiFont_ = nullptr;
    bool emojiFontTried_ = false;
    std::unordered_map<std::string, Entry> textures_;
    int largeMadeThisFrame_ = 0;
    /// Smaller pictures replaced by larger ones. A frame's batches may still
    /// draw them, so they live as long as the cache; each is at most a
    /// quarter of the one that replaced it.
    std::vector<SDL_Texture*> replaced_;
    std::unordered_set<std::string> logged_;
};

}  // namespace app_window
