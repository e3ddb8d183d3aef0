#pragma once
// A mesh in local (world-unit) coordinates: vertices, texture coordinates, per-vertex colours
// and triangles (three indices each). Missing uvs read as (0, 0), missing colours as white.
// Texture coordinates outside 0..1 are clamped when drawn: tile by adding vertices.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;
  // Whether the mesh changes often (kept for scene tools; drawing treats all meshes alike).
  bool dynamic = false;

  void Clear();
  // Bounds of the vertices in local units (x, y); empty meshes give a zero rect at the origin.
  void RecalculateBounds();
  Rect bounds;
  // Grows the bounds by `w` in width and `h` in height, half on each side.
  void ExpandBounds(float w, float h);
  // True when every triangle index names a vertex and the count is a multiple of three.
  bool Valid() const;

  // The per-frame path for meshes that move their vertices (a figure swaying in the wind):
  // overwrites the positions in place when the count matches, allocating nothing, and keeps
  // `bounds` as they were (build with bounds grown by the largest motion). False, unchanged,
  // when the count differs: rebuild the mesh instead.
  bool UpdatePositions(const Vector3* positions, size_t count);
  // Bumped by UpdatePositions and by code that rewrites the mesh (call Touch()).
  std::uint64_t Version() const { return _version; }
  void Touch() { ++_version; }

 private:
  std::uint64_t _version = 0;
};

}  // namespace engine
