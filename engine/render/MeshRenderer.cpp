/*
 * Draws a mesh by turning its vertices into screen pixels on the CPU and handing them to the
 * renderer as one triangle list. Each vertex goes through the object's transform, then through the
 * frame's view; texture and tint come from the property block and the material together.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Affine2.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_COMPONENT(MeshFilter);
ENGINE_COMPONENT(MeshRenderer);

std::shared_ptr<Texture> MeshRenderer::EffectiveTexture() const {
  if (auto t = _block.GetTexture("_MainTex")) return t;
  return material ? material->mainTexture : nullptr;
}

Rect MeshRenderer::WorldBounds() const {
  auto* f = GetComponent<MeshFilter>();
  Vector2 p = transform().Position().XY();
  // With no mesh the bounds shrink to a point at the object's position.
  if (!f || !f->mesh) return {p.x, p.y, 0, 0};
  // Uses the mesh's stored bounds, so they must be recalculated after its vertices change or
  // culling goes by the old shape.
  return Affine2::Of(transform()).Bounds(f->mesh->bounds);
}

void MeshRenderer::Draw(Renderer& renderer, const WorldView& view) {
  auto* f = GetComponent<MeshFilter>();
  if (!f || !f->mesh) return;
  const Mesh& mesh = *f->mesh;
  if (mesh.vertices.empty() || mesh.triangles.empty()) return;
  Affine2 m = Affine2::Of(transform());
  Color tint = material ? material->color : Color::White();
  Color blockTint;
  if (_block.GetColor("_Color", blockTint)) tint = tint * blockTint;
  std::shared_ptr<Texture> tex = EffectiveTexture();

  static std::vector<Vertex> verts;  // reused: drawing is single-threaded
  verts.resize(mesh.vertices.size());
  // An array whose length differs from the vertices is ignored as a whole: 4 vertices with 3
  // colours draw in the tint alone.
  bool hasUv = mesh.uv.size() == mesh.vertices.size();
  bool hasColor = mesh.colors.size() == mesh.vertices.size();
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    verts[i].position = view.ToScreen(m.Apply(mesh.vertices[i].XY()));
    verts[i].uv = hasUv ? mesh.uv[i] : Vector2{};
    verts[i].color = hasColor ? mesh.colors[i] * tint : tint;
  }
  renderer.DrawTriangles(tex.get(), verts.data(), static_cast<int>(verts.size()), mesh.triangles.data(),
                         static_cast<int>(mesh.triangles.size()));
}

}  // namespace engine
