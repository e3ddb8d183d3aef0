/*
 * Keeps a list of living cameras and converts between world units and window pixels. Camera's own
 * methods ask for the current screen size on each call, while WorldView::Of freezes position,
 * scale and view once, so one frame is drawn with one set of numbers. Constructor and destructor
 * maintain the list that Main searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_COMPONENT(Camera);

namespace {
// Every camera alive, so finding the main one each frame walks no scene.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> all;
  return all;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }
Camera::~Camera() {
  auto& all = Cameras();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::Main() {
  Camera* best = nullptr;
  // The strict `<` gives a tie in depth to the camera created first, since the list keeps creation
  // order.
  for (Camera* c : Cameras())
    if (c->IsActiveAndEnabled() && !c->gameObject().IsDestroying() && (!best || c->depth < best->depth))
      best = c;
  return best;
}

Vector2 Camera::ScreenSize() {
  if (Renderer* r = Renderer::Current(); r && r->IsOpen()) return r->OutputSize();
  if (App* a = App::Current()) return a->ScreenSize();
  return {1600, 900};
}

float Camera::Aspect() const {
  if (aspect > 0) return aspect;
  Vector2 s = ScreenSize();
  return s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
}

Rect Camera::ViewRect() const {
  Vector2 c = transform().Position().XY();
  // Both are half sizes: size 5 on a 1600x900 screen gives h = 5 and w = 8.89, a view about 17.78
  // by 10 units.
  float h = orthographicSize, w = orthographicSize * Aspect();
  return {c.x - w, c.y - h, 2 * w, 2 * h};
}

float Camera::PixelsPerUnit() const {
  Vector2 s = ScreenSize();
  return orthographicSize > 0 ? s.y / (2 * orthographicSize) : 1;
}

Vector2 Camera::ScreenToWorldPoint(Vector2 screen) const {
  Vector2 s = ScreenSize();
  Rect v = ViewRect();
  // Screen y runs down and world y up, so y is taken from the top edge: at size 5 around the
  // origin, screen y 0 gives 5 and y 900 of 900 gives -5.
  return {v.x + (s.x > 0 ? screen.x / s.x : 0) * v.width, v.yMax() - (s.y > 0 ? screen.y / s.y : 0) * v.height};
}

Vector2 Camera::WorldToScreenPoint(Vector2 world) const {
  Vector2 s = ScreenSize();
  Rect v = ViewRect();
  return {v.width > 0 ? (world.x - v.x) / v.width * s.x : 0,
          v.height > 0 ? (v.yMax() - world.y) / v.height * s.y : 0};
}

void Camera::VisitFields(FieldVisitor& v) {
  v.Field("orthographicSize", orthographicSize);
  v.Field("aspect", aspect);
  v.Field("backgroundColor", backgroundColor);
  v.Field("depth", depth);
}

WorldView WorldView::Of(const Camera& camera, Vector2 screenSize) {
  WorldView w;
  w.center = camera.transform().Position().XY();
  w.screenSize = screenSize;
  // The fallback of 1 keeps the scale below finite; size 5 on a height of 900 gives 90 pixels per
  // unit.
  float size = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
  float aspect = camera.aspect > 0 ? camera.aspect : (screenSize.y > 0 ? screenSize.x / screenSize.y : 1);
  // With a set aspect the height decides the scale; the width shows what it shows.
  w.pixelsPerUnit = screenSize.y / (2 * size);
  float halfW = size * aspect;
  w.viewRect = {w.center.x - halfW, w.center.y - size, 2 * halfW, 2 * size};
  return w;
}

}  // namespace engine
