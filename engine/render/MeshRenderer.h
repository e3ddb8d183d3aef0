#pragma once
// A mesh holder and the renderer that draws its mesh at the object's transform. The texture is
// the renderer's property "_MainTex" when set, else the material's main texture, else none
// (vertex colours only); colours are vertex colour x material colour x property "_Color".
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public RenderComponent {
 public:
  std::shared_ptr<Material> material;

  void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
  const MaterialPropertyBlock& PropertyBlock() const { return _block; }
  // The texture it will draw with (see above).
  std::shared_ptr<Texture> EffectiveTexture() const;

  Rect WorldBounds() const override;
  void Draw(Renderer& renderer, const WorldView& view) override;

 private:
  MaterialPropertyBlock _block;
};

}  // namespace engine
