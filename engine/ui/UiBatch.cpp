/*
 * Gathers a frame's triangles in shared vertex and index vectors, cut into runs that each cover
 * one contiguous range. Rectangle and Commit get their run from RunFor, then append to the vectors
 * and raise the run's counts. Only the last run can grow, which keeps the ranges contiguous and
 * the drawing in order.
 */
#include "engine/ui/UiBatch.h"

#include "engine/render/Renderer.h"
#include "engine/text/Font.h"

namespace engine {

// Call this before appending, since a new run takes the current vector sizes as its start.
// Textures A, B, A make three runs: merging the last into the first would draw it beneath B.
UiRun& UiBatch::RunFor(const Texture* texture, const Rect* clip) {
  if (!runs.empty()) {
    UiRun& last = runs.back();
    bool sameClip = last.clipped == (clip != nullptr) && (!clip || last.clip == *clip);
    if (last.texture == texture && sameClip) return last;
  }
  UiRun r;
  r.texture = texture;
  r.clipped = clip != nullptr;
  if (clip) r.clip = *clip;
  r.firstVertex = static_cast<int>(vertices.size());
  r.firstIndex = static_cast<int>(indices.size());
  runs.push_back(r);
  return runs.back();
}

void UiBatch::Rectangle(const Texture* texture, const Rect* clip, const Rect& px, const Rect& uv,
                        Color color) {
  if (px.width <= 0 || px.height <= 0 || color.a <= 0) return;
  if (clip && !clip->Overlaps(px)) return;
  Rect texels = uv;
  if (!texture) {
    // A flat colour from the white spot of the glyph page: the same pixels as an untextured
    // fill, without a change of texture between a panel and the words on it.
    Vector2 white;
    texture = Font::WhiteTexel(white);
    texels = {white.x, white.y, 0, 0};
  }
  UiRun& run = RunFor(texture, clip);
  // If the run starts at vertex 8 and 12 exist, base is 4 and the indices are 4, 5, 6, 4, 6, 7.
  int base = static_cast<int>(vertices.size()) - run.firstVertex;
  // Top-left, top-right, bottom-right, bottom-left; v runs up, screen y down.
  vertices.push_back({{px.x, px.y}, color, {texels.x, texels.yMax()}});
  vertices.push_back({{px.xMax(), px.y}, color, {texels.xMax(), texels.yMax()}});
  vertices.push_back({{px.xMax(), px.yMax()}, color, {texels.xMax(), texels.y}});
  vertices.push_back({{px.x, px.yMax()}, color, {texels.x, texels.y}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  run.vertexCount += 4;
  run.indexCount += 6;
}

// The scratch vectors are shared, so a second Begin discards whatever was not committed.
UiBatch::Scratch UiBatch::Begin() {
  _scratchVertices.clear();
  _scratchIndices.clear();
  return {_scratchVertices, _scratchIndices};
}

void UiBatch::Commit(const Texture* texture, const Rect* clip) {
  // Leaving before RunFor avoids starting an empty run.
  if (_scratchIndices.empty()) return;
  UiRun& run = RunFor(texture, clip);
  int base = static_cast<int>(vertices.size()) - run.firstVertex;
  vertices.insert(vertices.end(), _scratchVertices.begin(), _scratchVertices.end());
  for (int i : _scratchIndices) indices.push_back(base + i);
  run.vertexCount += static_cast<int>(_scratchVertices.size());
  run.indexCount += static_cast<int>(_scratchIndices.size());
}

void UiBatch::Submit(Renderer& renderer) const {
  for (const UiRun& r : runs) {
    if (r.indexCount == 0) continue;
    // Each clip is popped before the next run, so it cannot affect an unclipped one.
    if (r.clipped) renderer.PushClip(r.clip);
    renderer.DrawTriangles(r.texture, vertices.data() + r.firstVertex, r.vertexCount,
                           indices.data() + r.firstIndex, r.indexCount);
    if (r.clipped) renderer.PopClip();
  }
}

}  // namespace engine
