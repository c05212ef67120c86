#include "app/window/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

#include "app/window/picture_files.h"
#include "engine/base/log.h"

namespace app_window {

TextureCache::TextureCache(SDL_Renderer* renderer, std::string contentRoot,
                           std::string emojiFontPath)
    : renderer_(renderer),
      contentRoot_(std::move(contentRoot)),
      emojiFontPath_(std::move(emojiFontPath)) {}

TextureCache::~TextureCache() {
    for (auto& [name, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (SDL_Texture* texture : replaced_) SDL_DestroyTexture(texture);
    if (emojiFont_) TTF_CloseFont(emojiFont_);
}

SDL_Texture* TextureCache::Get(const engine::Texture& texture, float shownPixels) {
    int side = PictureSide(shownPixels);
    const auto it = textures_.find(texture.name);
    // pictureSide 0: a texture made once; -1: a picture that failed to grow.
    if (it != textures_.end() && (it->second.pictureSide <= 0 || it->second.pictureSide >= side))
        return it->second.texture;
    if (side > kQuickPictureSide && largeMadeThisFrame_ > 0) {
        if (it != textures_.end()) return it->second.texture;  // grows on a later frame
        side = kQuickPictureSide;
    }
    Entry made = Make(texture.name, side);
    if (made.pictureSide > kQuickPictureSide) ++largeMadeThisFrame_;
    if (!made.texture) {
        made = {MakePlaceholder(texture.name), 0};
        // A picture that rasterised before keeps its smaller copy.
        if (it != textures_.end() && it->second.texture) {
            if (made.texture) SDL_DestroyTexture(made.texture);
            it->second.pictureSide = -1;  // not tried again every frame
            return it->second.texture;
        }
    }
    if (it == textures_.end()) {
        textures_.emplace(texture.name, made);
    } else {
        if (it->second.texture) replaced_.push_back(it->second.texture);
        it->second = made;
    }
    return made.texture;
}

TextureCache::Entry TextureCache::Make(const std::string& name, int pictureSide) {
    if (!name.starts_with(kEmojiPrefix)) return {MakeFromFile(name), 0};
    std::error_code ec;
    const std::filesystem::path picture = PictureFilePath(contentRoot_, name);
    if (!picture.empty() && std::filesystem::is_regular_file(picture, ec))
        return {MakePicture(picture.string(), name, pictureSide), pictureSide};
    LogOnce(name, "no picture file " + picture.string(), "drawn with the emoji font");
    return {MakeEmoji(name), 0};
}

SDL_Texture* TextureCache::MakePicture(const std::string& path, const std::string& name, int side) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* image = file ? IMG_LoadSizedSVG_RW(file, side, side) : nullptr;
    if (file) SDL_RWclose(file);
    if (!image) {
        LogOnce(name, path + ": " + IMG_GetError());
        return nullptr;
    }
    return Upload(image, name);
}

SDL_Texture* TextureCache::MakeEmoji(const std::string& name) {
    if (!emojiFontTried_) {
        emojiFontTried_ = true;
        // A bitmap colour font has one strike; opening it at that size
        // gives glyphs at their native resolution, which the renderer scales.
        emojiFont_ = TTF_OpenFont(emojiFontPath_.c_str(), kEmojiStrike);
        if (!emojiFont_)
            engine::Log::Error("Window: no emoji font at " + emojiFontPath_ + " (" +
                               TTF_GetError() + "); emoji pictures show placeholders");
    }
    if (!emojiFont_) return nullptr;
    const std::string text = name.substr(kEmojiPrefix.size());
    if (text.empty()) {
        LogOnce(name, "empty emoji");
        return nullptr;
    }
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(emojiFont_, text.c_str(), {255, 255, 255, 255});
    if (!glyphs) {
        LogOnce(name, TTF_GetError());
        return nullptr;
    }
    // Pictures are shown on square cards: centre the glyphs in a square so
    // the emoji keeps its shape whatever its advance width.
    const int side = std::max(glyphs->w, glyphs->h);
    SDL_Surface* square =
        SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!square) {
        SDL_FreeSurface(glyphs);
        LogOnce(name, SDL_GetError());
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
    SDL_Rect at{(side - glyphs->w) / 2, (side - glyphs->h) / 2, glyphs->w, glyphs->h};
    SDL_BlitSurface(glyphs, nullptr, square, &at);
    SDL_FreeSurface(glyphs);
    return Upload(square, name);
}

SDL_Texture* TextureCache::MakeFromFile(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path = fs::path(contentRoot_) / name;
    if (!fs::is_regular_file(path, ec)) path = name;
    if (!fs::is_regular_file(path, ec)) {
        LogOnce(name, "no such file under " + contentRoot_);
        return nullptr;
    }
    SDL_Surface* image = IMG_Load(path.string().c_str());
    if (!image) {
        LogOnce(name, IMG_GetError());
        return nullptr;
    }
    return Upload(image, name);
}

SDL_Texture* TextureCache::Upload(SDL_Surface* surface, const std::string& name) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        LogOnce(name, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* TextureCache::MakePlaceholder(const std::string& name) {
    const std::size_t h = std::hash<std::string>{}(name);
    const auto r = static_cast<std::uint32_t>(96 + (h & 0x7f));
    const auto g = static_cast<std::uint32_t>(96 + ((h >> 8) & 0x7f));
    const auto b = static_cast<std::uint32_t>(96 + ((h >> 16) & 0x7f));
    const std::uint32_t light = 0xff000000u | (r << 16) | (g << 8) | b;
    const std::uint32_t dark = 0xff000000u | ((r / 2) << 16) | ((g / 2) << 8) | (b / 2);
    // Two by two squares; big enough that every renderer's sampling shows them.
    constexpr int kSide = 16;
    std::uint32_t pixels[kSide * kSide];
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[y * kSide + x] = ((x < kSide / 2) == (y < kSide / 2)) ? light : dark;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (!texture) return nullptr;  // drawn untextured in the material colour
    SDL_UpdateTexture(texture, nullptr, pixels, kSide * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

void TextureCache::LogOnce(const std::string& name, const std::string& reason,
                           const std::string& shown) {
    if (logged_.insert(name).second)
        engine::Log::Error("Window: texture \"" + name + "\" " + shown + ": " + reason);
}

}  // namespace app_window
