#pragma once
// A figure drawn as a finely subdivided mesh so that parts of it can move: cloth and hair
// flutter in the wind, the whole figure breathes, and it may sway a little above its feet. How
// freely each part moves is painted into a wind mask (red channel, 0 rigid .. 255 free) laid
// out like the picture: a strip of frames side by side, one shown at a time, optionally played
// as a flipbook.
//
// The mesh is built only when the frame, the picture, the mirroring or the grid changes; every
// other frame only moves the vertices, into arrays sized at the build, so a steady frame costs
// no allocation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace kadiro::cinematic {

class WindSway2D : public engine::Behaviour {
 public:
  // Art.
  std::shared_ptr<engine::Texture> texture;
  std::shared_ptr<engine::Texture> windMask;
  int frameCount = 1;
  int frame = 0;
  float pixelsPerUnit = 100;
  engine::Vector2 pivot{0.5f, 0};
  bool flipX = false;
  engine::Color tint{1, 1, 1, 1};
  std::shared_ptr<engine::Material> material;  // set by code; scenes leave the default
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // Mesh.
  int columns = 18;
  int rows = 26;
  // Wind.
  float windStrength = 0.05f;
  float windSpeed = 1.1f;
  float gustiness = 0.5f;
  engine::Vector2 windDirection{1, 0.12f};
  float bodySway = 0;
  // Breathing.
  float breathAmount = 0.006f;
  float breathPeriod = 3.6f;
  // Flipbook.
  bool playFlipbook = false;
  float fps = 10;
  std::vector<int> sequence;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Installs a strip, its mask and its frame count (below 1 counts as 1), keeps the frame in
  // range, and always builds again.
  void SetArt(std::shared_ptr<engine::Texture> tex, std::shared_ptr<engine::Texture> mask,
              int frames);
  // Shows one frame (clamped); builds only when that frame is not the one built.
  void SetFrame(int f);
  void Rebuild();

  float WidthUnits() const;
  float HeightUnits() const;

  // For tests and tools: the built mesh (null before the first build), the wind weight of
  // every vertex, and how many builds ran.
  const engine::Mesh* BuiltMesh() const { return _mesh.get(); }
  const std::vector<float>& Weights() const { return _weight; }
  const std::vector<engine::Vector3>& RestPositions() const { return _base; }
  int BuildCount() const { return _builds; }
  int BuiltFrame() const { return _builtFrame; }

 private:
  void Sway();
  // The rest bounds grown by the largest motion the wind, sway and breath can give now.
  void FitBounds();
  int Columns() const;
  int Rows() const;
  engine::MeshRenderer* Renderer();

  std::shared_ptr<engine::Mesh> _mesh;
  std::vector<engine::Vector3> _base;
  std::vector<engine::Vector3> _verts;
  std::vector<float> _weight;
  std::vector<float> _height;
  int _builtFrame = -1;
  int _builtCols = 0, _builtRows = 0;
  bool _builtFlip = false;
  std::shared_ptr<engine::Texture> _builtTex;
  engine::Color _builtTint{1, 1, 1, 1};
  engine::Rect _restBounds;
  float _fitWind = 0, _fitSway = 0, _fitBreath = 0;  // what the bounds were grown for
  float _flipTimer = 0;
  int _seqIndex = 0;
  engine::MaterialPropertyBlock _mpb;
  float _seed = 0;
  int _builds = 0;
};

}  // namespace kadiro::cinematic
