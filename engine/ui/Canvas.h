#pragma once
// The root of a UI tree. Its scaler maps the window to a reference resolution: the canvas is
// referenceResolution scaled by a factor that blends the width and height ratios (on a log
// scale, by matchWidthOrHeight), so a 1920 x 1080 design fits phones of every shape.
// Canvases draw after the world, by sortingOrder and then in hierarchy order.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas final : public Component {
 public:
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  void VisitFields(FieldVisitor& v) override {
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("sortingOrder", sortingOrder);
  }

  // Window pixels per canvas unit for a window of this size.
  float ScaleFactorFor(Vector2 screen) const;
  // As last resolved by the layout pass.
  float scaleFactor() const { return _scaleFactor; }
  Vector2 ScreenSize() const { return _screen; }
  // Canvas units → window pixels (y down) and back.
  Vector2 CanvasToScreen(Vector2 p) const { return {p.x * _scaleFactor, _screen.y - p.y * _scaleFactor}; }
  Vector2 ScreenToCanvas(Vector2 p) const {
    return {p.x / _scaleFactor, (_screen.y - p.y) / _scaleFactor};
  }
  // A nested canvas is an ordinary node of the canvas above it.
  bool IsRoot() const;

 private:
  friend class UiLayout;
  float _scaleFactor = 1;
  Vector2 _screen{1600, 900};
  std::uint64_t _signature = 0;  // of the tree at its last layout pass
};

}  // namespace engine
