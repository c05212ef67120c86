#include "app/window/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/window/label_bounds.h"
#include "engine/base/log.h"

namespace app_window {
namespace {

// Sizes a window can ask for are few (labels use a handful of sizes); beyond
// this many open fonts, something churns, and all are closed to start over.
constexpr std::size_t kMaxOpenFonts = 32;

std::uint64_t HashKey(std::string_view text, int pixelSize, int wrapWidth, TextCache::Align align) {
    std::uint64_t h = std::hash<std::string_view>{}(text);
    const auto mix = [&h](std::uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    mix(static_cast<std::uint64_t>(pixelSize));
    mix(static_cast<std::uint64_t>(wrapWidth));
    mix(static_cast<std::uint64_t>(align));
    return h;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath, std::size_t capacity)
    : renderer_(renderer), fontPath_(std::move(fontPath)), capacity_(capacity ? capacity : 1) {}

TextCache::~TextCache() {
    Clear();
    CloseFonts();
}

void TextCache::CloseFonts() {
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
}

void TextCache::Clear() {
    for (Entry& e : lru_)
        if (e.rendered.texture) {
            SDL_DestroyTexture(e.rendered.texture);
            ++dropped_;
        }
    lru_.clear();
    index_.clear();
}

void TextCache::LoadFontFile() {
    fontTried_ = true;
    std::ifstream in(fontPath_, std::ios::binary);
    if (in) fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (fontData_.empty())
        engine::Log::Error("Window: no font at " + fontPath_ + "; text labels are not drawn");
}

TTF_Font* TextCache::Font(int pixelSize) {
    if (!fontTried_) LoadFontFile();
    if (fontData_.empty()) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxOpenFonts) {
        CloseFonts();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font && !openFailureLogged_) {
        openFailureLogged_ = true;
        engine::Log::Error("Window: font " + fontPath_ + " could not be opened at size " +
                           std::to_string(pixelSize) + ": " + TTF_GetError());
    }
    fonts_.emplace(pixelSize, font);  // a failed size stays null, not retried
    return font;
}

TextCache::Rendered TextCache::Get(std::string_view fullText, int pixelSize, int wrapWidth,
                                   Align align) {
    if (fullText.empty() || pixelSize < 1) return {};
    // The cost of a label is bounded whatever the game hands over.
    const std::string bounded = BoundedLabelText(fullText);
    const std::string_view text = bounded;
    pixelSize = BoundedLabelPixelSize(pixelSize);
    if (wrapWidth < 0) wrapWidth = 0;
    const std::uint64_t hash = HashKey(text, pixelSize, wrapWidth, align);
    auto [first, last] = index_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        Entry& e = *it->second;
        if (e.pixelSize == pixelSize && e.wrapWidth == wrapWidth && e.align == align &&
            e.text == text) {
            lru_.splice(lru_.begin(), lru_, it->second);
            return e.rendered;
        }
    }

    TTF_Font* font = Font(pixelSize);
    if (!font) return {};
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    const std::string owned(text);
    Rendered rendered;
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
            font, owned.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(wrapWidth))) {
        rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        rendered.width = surface->w;
        rendered.height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (!rendered.texture) {
        if (!renderFailureLogged_) {
            renderFailureLogged_ = true;
            engine::Log::Error("Window: a text label could not be drawn: " +
                               std::string(TTF_GetError()));
        }
        rendered = {};
    } else {
        SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(rendered.texture, SDL_ScaleModeLinear);
    }

    // Failures are cached too, so a label the font cannot draw is not
    // retried every frame.
    lru_.push_front(Entry{hash, owned, pixelSize, wrapWidth, align, rendered});
    index_.emplace(hash, lru_.begin());
    while (lru_.size() > capacity_) {
        Entry& old = lru_.back();
        auto [b, e] = index_.equal_range(old.hash);
        for (auto it = b; it != e; ++it)
            if (&*it->second == &old) {
                index_.erase(it);
                break;
            }
        if (old.rendered.texture) {
            SDL_DestroyTexture(old.rendered.texture);
            ++dropped_;
        }
        lru_.pop_back();
    }
    return rendered;
}

}  // namespace app_window
