#pragma once
// Layout groups place the active children of their node: in a row, in a column or in a grid.
// A placed child's anchors and position are ignored; the group decides its rectangle.
// Sizes come from the children's hints (LayoutElement, else a label's natural size, else 0);
// when the row is too short every child shrinks from preferred towards minimum together.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const RectOffset&) const = default;
};

template <>
struct FieldTraits<RectOffset> {
  static nlohmann::json Save(const RectOffset& r) {
    return nlohmann::json::array({r.left, r.right, r.top, r.bottom});
  }
  static bool Load(const nlohmann::json& j, RectOffset& r, FieldContext&) {
    if (!j.is_array() || j.size() != 4) return false;
    for (auto& e : j)
      if (!e.is_number_integer()) return false;
    r = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
    return true;
  }
};

// The hints of one child along both axes.
struct LayoutSizes {
  Vector2 min{0, 0}, preferred{0, 0}, flexible{0, 0};
  Vector2 current{0, 0};  // the child's own size, used on axes the group does not control
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Rectangles for `kids` (their hints given) inside `box`, in the node's own coordinates.
  virtual void Arrange(const Rect& box, std::span<const LayoutSizes> kids,
                       std::vector<Rect>& out) const = 0;
  // The group's own hints from its children's.
  virtual LayoutSizes Measure(std::span<const LayoutSizes> kids) const = 0;

 protected:
  void VisitCommon(FieldVisitor& v) {
    v.Field("padding", padding);
    v.Field("childAlignment", childAlignment);
  }
};

// A row or a column.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  // Places the children in reverse order: a right-to-left row puts the first child at the right.
  bool reverseArrangement = false;

  void VisitFields(FieldVisitor& v) override {
    VisitCommon(v);
    v.Field("spacing", spacing);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
    v.Field("reverseArrangement", reverseArrangement);
  }
  void Arrange(const Rect& box, std::span<const LayoutSizes> kids,
               std::vector<Rect>& out) const override;
  LayoutSizes Measure(std::span<const LayoutSizes> kids) const override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}

 private:
  bool _vertical;
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

// Cells of one size, filled row by row from the top left (or from the top right when
// rightToLeft), with a fixed number of columns or as many as fit.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  bool rightToLeft = false;

  void VisitFields(FieldVisitor& v) override {
    VisitCommon(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("constraint", constraint);
    v.Field("constraintCount", constraintCount);
    v.Field("rightToLeft", rightToLeft);
  }
  void Arrange(const Rect& box, std::span<const LayoutSizes> kids,
               std::vector<Rect>& out) const override;
  LayoutSizes Measure(std::span<const LayoutSizes> kids) const override;

 private:
  void Shape(int n, float width, int& cols, int& rows) const;
};

}  // namespace engine
