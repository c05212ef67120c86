/*
 * Looks up textures, offsets and scales by property name in three separate maps. The getters use
 * find, so asking for a missing name returns a default and adds no entry.
 */
#include "engine/render/material.h"

namespace engine {

TextureRef Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& property, TextureRef texture) {
    textures_[property] = std::move(texture);
}

TextureRef Material::mainTexture() const {
    // A null texture stored under the first name counts as missing too, so the second is still
    // tried.
    if (TextureRef t = GetTexture(kBaseMap)) return t;
    return GetTexture(kMainTex);
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vector2{} : it->second;
}

void Material::SetTextureOffset(const std::string& property, Vector2 offset) {
    offsets_[property] = offset;
}

Vector2 Material::GetTextureScale(const std::string& property) const {
    auto it = scales_.find(property);
    return it == scales_.end() ? Vector2{1, 1} : it->second;
}

void Material::SetTextureScale(const std::string& property, Vector2 scale) {
    scales_[property] = scale;
}

}  // namespace engine
