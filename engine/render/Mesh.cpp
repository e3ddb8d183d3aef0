/*
 * Edits a mesh's arrays and its flat bounds; here only moving vertices in place bumps the version,
 * so other rewrites need Touch().
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::Clear() {
  vertices.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  bounds = {};
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starting from the first vertex, not zero, keeps the origin out of bounds that lie away from
  // it; z is ignored.
  float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
  for (const auto& v : vertices) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  bounds = Rect::MinMax(x0, y0, x1, y1);
}

void Mesh::ExpandBounds(float w, float h) {
  // With w = 2, x 0 and width 4 become x -1 and width 6.
  bounds = {bounds.x - w * 0.5f, bounds.y - h * 0.5f, bounds.width + w, bounds.height + h};
}

bool Mesh::UpdatePositions(const Vector3* positions, size_t count) {
  if (!positions || count != vertices.size()) return false;
  std::copy(positions, positions + count, vertices.begin());
  ++_version;
  return true;
}

bool Mesh::Valid() const {
  // An empty list passes, so a cleared mesh is valid.
  if (triangles.size() % 3 != 0) return false;
  for (int i : triangles)
    if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
  return true;
}

}  // namespace engine
