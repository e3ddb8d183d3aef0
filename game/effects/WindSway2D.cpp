/*
 * Draws one frame of a picture strip on a grid mesh and moves its vertices every frame. Rebuild
 * computes rest positions, heights and mask weights; Sway then derives each frame's positions from
 * those rest values, so motion never accumulates. Update ties them together: it rebuilds when the
 * picture, frame, mirroring or grid differs from what was built, refits the bounds when the wind,
 * sway or breath changes, advances the flipbook, moves the vertices and finally recolours them if
 * the tint changed. Enabling picks a seed from the object's path and builds; disabling releases
 * the mesh.
 */
#include "game/effects/WindSway2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace kadiro::cinematic {

using engine::Vector2;
using engine::Vector3;
namespace math = engine::math;

namespace {

// A per-figure number that stays the same from run to run (so pictures of a scene repeat):
// the object's path, hashed.
std::uint32_t StableHash(const std::string& s) {
  std::uint32_t h = 2166136261u;
  // Reading bytes as unsigned keeps non-ASCII paths from being sign-extended, and unsigned
  // overflow wraps by definition, so the result is repeatable.
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

void WindSway2D::VisitFields(engine::FieldVisitor& v) {
  v.Field("texture", texture);
  v.Field("windMask", windMask);
  v.Field("frameCount", frameCount);
  v.Field("frame", frame);
  v.Field("pixelsPerUnit", pixelsPerUnit);
  v.Field("pivot", pivot);
  v.Field("flipX", flipX);
  v.Field("tint", tint);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", sortingOrder);
  v.Field("columns", columns);
  v.Field("rows", rows);
  v.Field("windStrength", windStrength);
  v.Field("windSpeed", windSpeed);
  v.Field("gustiness", gustiness);
  v.Field("windDirection", windDirection);
  v.Field("bodySway", bodySway);
  v.Field("breathAmount", breathAmount);
  v.Field("breathPeriod", breathPeriod);
  v.Field("playFlipbook", playFlipbook);
  v.Field("fps", fps);
  v.Field("sequence", sequence);
}

// At least 2 keeps the divisions by the grid size valid, and at most 64 bounds the mesh to 65 * 65
// = 4225 vertices.
int WindSway2D::Columns() const {
  return std::clamp(columns, 2, 64);
}
int WindSway2D::Rows() const {
  return std::clamp(rows, 2, 64);
}

engine::MeshRenderer* WindSway2D::Renderer() {
  auto* r = GetComponent<engine::MeshRenderer>();
  return r ? r : gameObject().AddComponent<engine::MeshRenderer>();
}

void WindSway2D::OnEnable() {
  const std::uint32_t h = StableHash(gameObject().Path());
  // The seed lies between 0 and about 368.5 and shifts both time and noise, so figures with
  // different paths rarely move in step.
  _seed = static_cast<float>(h % 997u) * 0.37f;
  Rebuild();
}

void WindSway2D::OnDisable() {
  // The filter is cleared only if it still holds this component's mesh; one put there by other
  // code stays.
  if (auto* f = GetComponent<engine::MeshFilter>(); f && f->mesh == _mesh) f->mesh.reset();
  _mesh.reset();
  _builtFrame = -1;
  _builtTex.reset();
}

// Width of a single frame: a 1024-pixel strip of 4 frames at 100 pixels per unit is 2.56 units
// wide.
float WindSway2D::WidthUnits() const {
  if (!texture || pixelsPerUnit <= 0) return 0;
  return static_cast<float>(texture->Width()) / static_cast<float>(std::max(1, frameCount)) /
         pixelsPerUnit;
}

float WindSway2D::HeightUnits() const {
  if (!texture || pixelsPerUnit <= 0) return 0;
  return static_cast<float>(texture->Height()) / pixelsPerUnit;
}

void WindSway2D::SetArt(std::shared_ptr<engine::Texture> tex, std::shared_ptr<engine::Texture> mask,
                        int frames) {
  texture = std::move(tex);
  windMask = std::move(mask);
  frameCount = std::max(1, frames);
  frame = std::clamp(frame, 0, std::max(0, frames - 1));
  Rebuild();
}

void WindSway2D::SetFrame(int f) {
  frame = std::clamp(f, 0, std::max(0, frameCount - 1));
  if (frame != _builtFrame) Rebuild();
}

// Without a texture it returns early and leaves an earlier mesh as it was.
void WindSway2D::Rebuild() {
  if (!texture) return;
  auto* renderer = Renderer();
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
  if (!_mesh) {
    _mesh = std::make_shared<engine::Mesh>();
    _mesh->name = "WindSway2D";
    _mesh->dynamic = true;
  }
  filter->mesh = _mesh;
  if (material) renderer->material = material;
  renderer->sortingLayerName = sortingLayerName;
  renderer->sortingOrder = sortingOrder;
  // The block is copied in and out only when the picture changes: a flipbook's new frame
  // keeps its picture, and copying the block every time took the heap on every step.
  if (renderer->PropertyBlock().GetTexture("_MainTex") != texture) {
    renderer->GetPropertyBlock(_mpb);
    _mpb.SetTexture("_MainTex", texture);
    renderer->SetPropertyBlock(_mpb);
  }

  const int C = Columns(), R = Rows();
  const size_t n = static_cast<size_t>(C + 1) * static_cast<size_t>(R + 1);
  // Sized again rather than allocated afresh: a build with the grid of the last one reuses
  // every array.
  _base.resize(n);
  _verts.resize(n);
  // Weights start at zero, so without a mask the wind moves nothing and only breath and body sway
  // remain.
  _weight.assign(n, 0.0f);
  _height.resize(n);
  engine::Mesh& m = *_mesh;
  m.vertices.resize(n);
  m.uv.resize(n);
  m.colors.resize(n);
  m.triangles.resize(static_cast<size_t>(6 * C * R));

  const int frames = std::max(1, frameCount);
  const double texW = texture->Width(), texH = texture->Height();
  const double fw = texW / frames;
  // The frame's slice of the strip: frame 1 of 4 starts at 0.25 and spans 0.25.
  const double u0 = texW > 0 ? fw * frame / texW : 0;
  const double du = texW > 0 ? fw * (frame + 1) / texW - u0 : 0;
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  const float wu = static_cast<float>(fw / ppu);
  const float hu = static_cast<float>(texH / ppu);

  const engine::Texture* mask = windMask.get();
  const int mw = mask ? mask->Width() : 0, mh = mask ? mask->Height() : 0;
  const bool hasMask = mask && mw > 0 && mh > 0;

  for (int r = 0; r <= R; ++r) {
    for (int c = 0; c <= C; ++c) {
      const float u = static_cast<float>(c) / C, v = static_cast<float>(r) / R;
      const size_t i = static_cast<size_t>(r * (C + 1) + c);
      float x = wu * (u - pivot.x);
      if (flipX) x = -x;
      _base[i] = {x, hu * (v - pivot.y), 0};
      m.uv[i] = {static_cast<float>(u0 + du * math::Clamp01(u)), v};
      _height[i] = v;
      if (hasMask) {
        // Averages nine mask samples spaced half a cell apart, which softens painted edges between
        // vertices. Samples past the frame's border repeat the border.
        float sum = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          int sy = math::FloorToInt(math::Clamp01(v + 0.5f * dy / R) * static_cast<float>(mh));
          sy = std::clamp(sy, 0, mh - 1);
          for (int dx = -1; dx <= 1; ++dx) {
            double su = u0 + du * math::Clamp01(u + 0.5f * dx / C);
            // Held in range before it becomes an int: a sequence may name a frame far past
            // the strip.
            const int sx = static_cast<int>(std::clamp(std::floor(su * mw), 0.0, mw - 1.0));
            sum += static_cast<float>(mask->GetPixel32(sx, sy).r) / 255.0f;
          }
        }
        _weight[i] = sum / 9.0f;
      }
      m.colors[i] = tint;
    }
  }
  size_t t = 0;
  for (int r = 0; r < R; ++r) {
    for (int c = 0; c < C; ++c) {
      // Corners of a cell, lower row first: with 18 columns the first cell is 0, 1, 19 and 20.
      const int a = r * (C + 1) + c, b = a + 1, top = a + C + 1, tr = top + 1;
      // Mirroring negates x, which would turn the triangles over, so their corner order is swapped
      // to keep them facing the same way.
      if (!flipX) {
        m.triangles[t++] = a, m.triangles[t++] = top, m.triangles[t++] = b;
        m.triangles[t++] = b, m.triangles[t++] = top, m.triangles[t++] = tr;
      } else {
        m.triangles[t++] = a, m.triangles[t++] = b, m.triangles[t++] = top;
        m.triangles[t++] = b, m.triangles[t++] = tr, m.triangles[t++] = top;
      }
    }
  }
  std::copy(_base.begin(), _base.end(), m.vertices.begin());
  m.RecalculateBounds();
  // Kept ungrown, so that FitBounds can start from it each time instead of growing the bounds
  // further and further.
  _restBounds = m.bounds;
  FitBounds();
  m.Touch();

  _builtTex = texture;
  _builtFrame = frame;
  _builtFlip = flipX;
  _builtCols = C;
  _builtRows = R;
  _builtTint = tint;
  ++_builds;
}

void WindSway2D::FitBounds() {
  // Grown by four times the wind's reach and a margin, so swaying vertices are never culled;
  // and by the whole-body sway and the breath too, which the wind's margin alone may not hold.
  _fitWind = windStrength, _fitSway = bodySway, _fitBreath = breathAmount;
  // With wind 0.05, no sway, breath 0.006 and a height of 4, the growth is 0.3 across and 0.348
  // up.
  const float wind = 4 * std::abs(windStrength) + 0.1f;
  const float sway = bodySway > 0 ? 3 * bodySway : 0;
  const float breath = 2 * std::abs(breathAmount) * HeightUnits();
  _mesh->bounds = _restBounds;
  _mesh->ExpandBounds(wind + sway, wind + breath);
}

void WindSway2D::Update() {
  if (!texture) return;
  if (!_mesh || texture != _builtTex || frame != _builtFrame || flipX != _builtFlip ||
      Columns() != _builtCols || Rows() != _builtRows)
    Rebuild();
  if (!_mesh) return;
  // Changing the wind does not build the mesh again, but the bounds must still hold it.
  if (windStrength != _fitWind || bodySway != _fitSway || breathAmount != _fitBreath) FitBounds();

  // A zero, negative or non-finite rate leaves the flipbook standing, and keeps the period below
  // well defined.
  if (playFlipbook && frameCount > 1 && fps > 0 && std::isfinite(fps)) {
    _flipTimer += engine::Time::DeltaTime();
    const float p = 1.0f / fps;
    if (_flipTimer >= p) {
      // Every step that fits, counted at once: a scene's absurd rate must not loop for ever.
      const double steps = std::floor(static_cast<double>(_flipTimer) / p);
      // At 10 fps a timer of 0.25 s gives 2 steps and keeps 0.05 s for the next frame. Rounding
      // that still leaves a full period is dropped.
      _flipTimer = std::max(0.0f, static_cast<float>(_flipTimer - steps * p));
      if (_flipTimer >= p) _flipTimer = 0;
      const long long len = sequence.empty() ? frameCount : static_cast<long long>(sequence.size());
      // Reduced while still a double, because a huge step count would not fit an integer.
      const long long advance = static_cast<long long>(std::fmod(steps, static_cast<double>(len)));
      // From place 3 of 4, 2 steps lead to place 1. The place is counted apart from the frame
      // shown, so a frame set elsewhere lasts only until the next step.
      _seqIndex = static_cast<int>((static_cast<long long>(_seqIndex) + advance) % len);
      frame = sequence.empty() ? _seqIndex : sequence[static_cast<size_t>(_seqIndex)];
    }
    if (frame != _builtFrame) Rebuild();
  }

  Sway();

  const float dr = tint.r - _builtTint.r, dg = tint.g - _builtTint.g, db = tint.b - _builtTint.b,
              da = tint.a - _builtTint.a;
  // Recolours without a rebuild. The built tint is updated only when applied, so a very slow fade
  // adds up until it passes the threshold.
  if (dr * dr + dg * dg + db * db + da * da >= 1e-10f) {
    std::fill(_mesh->colors.begin(), _mesh->colors.end(), tint);
    _mesh->Touch();
    _builtTint = tint;
  }
}

void WindSway2D::Sway() {
  const float T = engine::Time::GameTime() + _seed;
  // Only the direction counts, not its length; a zero vector blows to the right.
  Vector2 dir = windDirection.SqrLength() > 0 ? windDirection.Normalized() : Vector2{1, 0};
  if (dir.SqrLength() == 0) dir = {1, 0};
  const float N = math::PerlinNoise(0.23f * T, _seed);
  // Gusts scale the push around 1: at gustiness 0.5, noise from 0 to 1 gives 0.75 to 1.25.
  const float G = 1 + (N - 0.5f) * math::Clamp01(gustiness);
  const float Bth = std::sin(2 * math::Pi * T / std::max(0.5f, breathPeriod));
  const float H = HeightUnits();
  const float P = T * windSpeed;
  const float sway = bodySway > 0 ? G * bodySway * std::sin(0.9f * P) : 0;
  const float breath = H * breathAmount * Bth;
  std::vector<Vector3>& out = _verts;
  const size_t n = _base.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector3 b = _base[i];
    const float w = _weight[i], h = _height[i];
    // The phase lags with height and with x, so at positive wind speed the ripple travels upward
    // and to the right.
    const float A = 2.4f * P - 3.1f * h - 1.7f * b.x;
    // Stays within 0.05 and 1.05, so cloth leans downwind and flutters there rather than swinging
    // evenly about its rest position.
    const float Wv = 0.55f + 0.35f * std::sin(A) + 0.15f * std::sin(2.3f * A + 1.3f);
    const float D = w * windStrength * G * Wv;
    float dx = dir.x * D;
    // Squared height pins the feet: halfway up moves a quarter as far as the top.
    if (bodySway > 0) dx += sway * h * h;
    const float c = math::Clamp01(h);
    // Smoothstep: 0 at the feet, 0.5 halfway and 1 at the top, so the breath lifts the upper body.
    // Parts the wind moves freely take less of it.
    const float s = 3 * c * c - 2 * c * c * c;
    const float dy =
        dir.y * D + 0.25f * w * windStrength * std::sin(1.7f * A + 0.6f) + (1 - w) * breath * s;
    out[i] = {b.x + dx, b.y + dy, 0};
  }
  _mesh->UpdatePositions(out.data(), n);
}

}  // namespace kadiro::cinematic
