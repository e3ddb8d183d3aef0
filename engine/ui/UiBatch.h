#pragma once
// The UI's drawing for one frame as plain data: coloured, textured triangles in window pixels,
// grouped into runs that share a texture and a clip rectangle. Building it needs no renderer,
// so what a screen would draw can be checked in tests; the renderer turns it into geometry.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture;

struct UiRun {
  const Texture* texture = nullptr;  // null: flat colour
  bool clipped = false;
  Rect clip;  // window pixels, y down (x, y is the top left)
  int firstVertex = 0;
  int vertexCount = 0;
  int firstIndex = 0;  // indices count from the run's first vertex
  int indexCount = 0;
};

class UiBatch {
 public:
  void Clear() {
    vertices.clear();
    indices.clear();
    runs.clear();
  }
  // An axis-aligned rectangle in window pixels (y down) with a uv rectangle in the engine's
  // texture convention (u0, v0 at the bottom left, v up).
  void Rectangle(const Texture* texture, const Rect* clip, const Rect& px, const Rect& uv, Color color);
  // Geometry made elsewhere (sprites): fill the scratch vectors Begin hands out (indices from
  // 0), then Commit adds them as one piece with this texture and clip.
  struct Scratch {
    std::vector<Vertex>& vertices;
    std::vector<int>& indices;
  };
  Scratch Begin();
  void Commit(const Texture* texture, const Rect* clip);
  // Sends every run to the renderer, in order.
  void Submit(Renderer& renderer) const;
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<UiRun> runs;

 private:
  UiRun& RunFor(const Texture* texture, const Rect* clip);
  std::vector<Vertex> _scratchVertices;
  std::vector<int> _scratchIndices;
};

}  // namespace engine
