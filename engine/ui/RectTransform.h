#pragma once
// A UI node's rectangle: two anchors in the parent (fractions of its rectangle), a pivot (a
// fraction of the node's own rectangle), the pivot's position relative to the anchors, and the
// size beyond the anchors' span. The scale is the object's transform scale, applied about the
// pivot to the node and everything under it.
//
// Rectangles are resolved in one pass per frame (see UiSystem), so what rect() answers is the
// state after the last pass; UiSystem::ForceLayout() brings it up to date at once.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  void VisitFields(FieldVisitor& v) override {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
  }

  // The lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const { return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  Vector2 offsetMax() const {
    return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
  }
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  Vector3& localScale() const { return transform().localScale; }

  // ---- Resolved by the layout pass ----
  // The node's rectangle in its own coordinates (origin at the pivot), in canvas units.
  const Rect& rect() const { return _rect; }
  // The node's rectangle in canvas units (origin at the canvas's lower left), scales applied.
  Rect CanvasRect() const { return _toCanvas.Apply(_rect); }
  // The same in window pixels (origin at the top left, y down).
  Rect ScreenRect() const;
  Vector2 ScreenCenter() const { return ScreenRect().Center(); }
  const UiAffine& ToCanvas() const { return _toCanvas; }
  // The root canvas this node is drawn by (null when outside any canvas).
  Canvas* RootCanvas() const;
  // Whether a layout group places this node (its anchors and position are then ignored).
  bool DrivenByLayout() const { return _driven; }

  // Sibling order (drawing and list order follow it).
  void SetAsFirstSibling() { gameObject().SetAsFirstSibling(); }
  void SetAsLastSibling() { gameObject().SetAsLastSibling(); }
  void SetSiblingIndex(int i) { gameObject().SetSiblingIndex(i); }
  int GetSiblingIndex() const { return gameObject().SiblingIndex(); }

  // The node's rectangle inside a parent rectangle (both in the parent's coordinates), and
  // where its pivot lands there. Pure: the layout pass and tests use it.
  static Rect Resolve(const Rect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                      Vector2 anchoredPosition, Vector2 sizeDelta, Vector2* pivotPosition = nullptr);

 private:
  friend class UiLayout;
  Rect _rect;
  UiAffine _toCanvas;
  bool _driven = false;
  Rect _drivenRect;  // in the parent's coordinates, set by the parent's layout group
};

}  // namespace engine
