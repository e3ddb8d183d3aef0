/*
 * Stores a renderer's texture and colour overrides by property name, where setting a name again
 * replaces its value.
 */
#include "engine/render/Material.h"

namespace engine {

void MaterialPropertyBlock::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  // A null texture is stored too: GetTexture then answers as if the name were missing, but Empty()
  // turns false.
  _textures[name] = std::move(texture);
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(const std::string& name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second;
}

void MaterialPropertyBlock::SetColor(const std::string& name, Color c) { _colors[name] = c; }

bool MaterialPropertyBlock::GetColor(const std::string& name, Color& out) const {
  auto it = _colors.find(name);
  // On a miss `out` keeps the caller's value.
  if (it == _colors.end()) return false;
  out = it->second;
  return true;
}

void MaterialPropertyBlock::Clear() {
  _textures.clear();
  _colors.clear();
}

}  // namespace engine
