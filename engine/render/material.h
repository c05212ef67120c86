#pragma once
#include <map>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace engine {

/// How a surface looks: a main colour and textures with their offsets, keyed
/// by shader property name ("_BaseMap", "_MainTex", ...). A value type:
/// copying a material copies its settings (the textures themselves are
/// shared). Renderers hold materials; see Renderer for who owns which copy.
class Material {
  public:
    /// The property names that mean "the main texture".
    static constexpr const char* kBaseMap = "_BaseMap";
    static constexpr const char* kMainTex = "_MainTex";

    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    std::string name;
    /// The main colour. A public field so colour tweens can drive it.
    Color color = Color::White();

    /// The texture under a property, or null.
    TextureRef GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, TextureRef texture);
    /// The main texture: "_BaseMap", else "_MainTex".
    TextureRef mainTexture() const;

    /// The offset of a property's texture; (0, 0) until set.
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vector2 offset);
    /// The scale (tiling) of a property's texture; (1, 1) until set.
    Vector2 GetTextureScale(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 scale);

    /// Every property with a texture, offset or scale, for the front end.
    const std::map<std::string, TextureRef>& textures() const { return textures_; }

  private:
    std::map<std::string, TextureRef> textures_;
    std::map<std::string, Vector2> offsets_;
    std::map<std::string, Vector2> scales_;
};

}  // namespace engine
