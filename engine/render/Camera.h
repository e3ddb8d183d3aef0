#pragma once
// An orthographic camera: it looks at its object's position; `orthographicSize` is half the
// view's height in world units; the width follows the aspect (width / height of the screen
// unless `aspect` is set above 0). Screen points are window pixels with the origin at the top
// left (as Input reports them); world y points up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
 public:
  Camera();
  ~Camera() override;
  float orthographicSize = 5;
  float aspect = 0;  // 0: from the screen
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  // With several cameras the lowest depth draws first; the first one (lowest depth) clears.
  float depth = 0;

  // The active, enabled camera with the lowest depth; null when there is none.
  static Camera* Main();

  float Aspect() const;
  // The part of the world in view (world units).
  Rect ViewRect() const;
  Vector2 ScreenToWorldPoint(Vector2 screen) const;
  Vector2 WorldToScreenPoint(Vector2 world) const;
  // Pixels of the screen per world unit.
  float PixelsPerUnit() const;
  // The screen size the camera maps to (the renderer's output; 1600x900 before one opens).
  static Vector2 ScreenSize();

  void VisitFields(FieldVisitor& v) override;
};

// A snapshot of a camera for one frame of drawing: world -> screen pixels.
struct WorldView {
  Vector2 center;        // world point at the screen centre
  float pixelsPerUnit;   // screen pixels per world unit
  Vector2 screenSize;
  Rect viewRect;         // world units in view
  Vector2 ToScreen(Vector2 w) const {
    return {screenSize.x * 0.5f + (w.x - center.x) * pixelsPerUnit,
            screenSize.y * 0.5f - (w.y - center.y) * pixelsPerUnit};
  }
  static WorldView Of(const Camera& camera, Vector2 screenSize);
};

}  // namespace engine
