#pragma once
#include <memory>
#include <string>

namespace engine {

/// A named image. Headless, nothing is decoded: a texture is its name (the
/// resource path the front end loads it from) and its pixel size. Textures
/// never change once made, so they are shared as TextureRef by everyone who
/// shows them.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
};

using TextureRef = std::shared_ptr<const Texture>;

/// A fresh shared texture.
inline TextureRef MakeTexture(std::string name, int width, int height) {
    return std::make_shared<const Texture>(Texture{std::move(name), width, height});
}

}  // namespace engine
