#pragma once
// What a mesh is drawn with: a main texture and a colour that multiplies vertex colours.
// Per-renderer properties override a shared material without copying it (for example one
// material for every wind-swayed figure, each renderer with its own "_MainTex").
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
 public:
  std::string name;
  std::shared_ptr<Texture> mainTexture;
  Color color = Color::White();
};

class MaterialPropertyBlock {
 public:
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  void SetColor(const std::string& name, Color c);
  bool GetColor(const std::string& name, Color& out) const;
  bool Empty() const { return _textures.empty() && _colors.empty(); }
  void Clear();

 private:
  std::map<std::string, std::shared_ptr<Texture>> _textures;
  std::map<std::string, Color> _colors;
};

}  // namespace engine
