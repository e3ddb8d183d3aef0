/*
 * Turns the hints of a group's children into their rectangles, and into hints for the group
 * itself. A row or column treats both axes in one loop: along its own axis sizes add up, across it
 * the largest counts. Its Arrange calls Measure on the same children for the totals and then
 * shares out the box, so the per-child rules in both must stay the same. The grid uses only the
 * number of children and its cell size, with Shape picking columns and rows. Rectangles have y
 * upwards, though placing runs from the top.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float Axis(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

LayoutSizes LinearLayoutGroup::Measure(std::span<const LayoutSizes> kids) const {
  const int along = _vertical ? 1 : 0;
  LayoutSizes out;
  float result[2][3] = {{0, 0, 0}, {0, 0, 0}};  // [axis][min, preferred, flexible]
  for (int a = 0; a < 2; ++a) {
    bool control = a == 0 ? childControlWidth : childControlHeight;
    bool expand = a == 0 ? childForceExpandWidth : childForceExpandHeight;
    float pad = a == 0 ? float(padding.left + padding.right) : float(padding.top + padding.bottom);
    float mn = 0, pr = 0, fl = 0;
    for (const auto& k : kids) {
      float kmin = control ? Axis(k.min, a) : Axis(k.current, a);
      float kpref = control ? std::max(Axis(k.preferred, a), kmin) : Axis(k.current, a);
      float kflex = control ? Axis(k.flexible, a) : 0;
      // Forced expansion raises the weight to at least 1, so children without a flexible hint
      // share spare room equally, while a hint of 3 still counts three times.
      if (expand) kflex = std::max(kflex, 1.0f);
      if (a == along) {
        mn += kmin;
        pr += kpref;
        fl += kflex;
      } else {
        mn = std::max(mn, kmin);
        pr = std::max(pr, kpref);
        fl = std::max(fl, kflex);
      }
    }
    // The empty check matters: size() is unsigned, so 0 - 1 would wrap to a huge number of gaps.
    if (a == along && !kids.empty()) {
      float gaps = spacing * static_cast<float>(kids.size() - 1);
      mn += gaps;
      pr += gaps;
    }
    result[a][0] = mn + pad;
    result[a][1] = std::max(pr, mn) + pad;
    result[a][2] = fl;
  }
  out.min = {result[0][0], result[1][0]};
  out.preferred = {result[0][1], result[1][1]};
  out.flexible = {result[0][2], result[1][2]};
  return out;
}

void LinearLayoutGroup::Arrange(const Rect& box, std::span<const LayoutSizes> kids,
                                std::vector<Rect>& out) const {
  out.assign(kids.size(), Rect{});
  if (kids.empty()) return;
  const int along = _vertical ? 1 : 0;
  const LayoutSizes total = Measure(kids);
  // Alignment measured from the start of each axis: the left, and the top for columns.
  const float alignX = AnchorX(childAlignment), alignFromTop = 1 - AnchorY(childAlignment);

  for (int a = 0; a < 2; ++a) {
    bool control = a == 0 ? childControlWidth : childControlHeight;
    bool expand = a == 0 ? childForceExpandWidth : childForceExpandHeight;
    float padStart = a == 0 ? float(padding.left) : float(padding.top);
    float pad = a == 0 ? float(padding.left + padding.right) : float(padding.top + padding.bottom);
    float L = a == 0 ? box.width : box.height;
    float align = a == 0 ? alignX : alignFromTop;
    // Writes child i's start and extent along this axis (from the left, or from the top).
    auto put = [&](size_t i, float pos, float size) {
      if (a == 0) {
        out[i].x = box.x + pos;
        out[i].width = size;
      } else {
        // Turns a distance from the top into a lower edge: yMax 100, pos 10 and size 30 give y 60,
        // covering 60 to 90.
        out[i].y = box.yMax() - pos - size;
        out[i].height = size;
      }
    };

    auto sizes = [&](const LayoutSizes& k, float& mn, float& pr, float& fl) {
      mn = control ? Axis(k.min, a) : Axis(k.current, a);
      pr = control ? std::max(Axis(k.preferred, a), mn) : Axis(k.current, a);
      fl = control ? Axis(k.flexible, a) : 0;
      if (expand) fl = std::max(fl, 1.0f);
    };

    if (a == along) {
      float tMin = Axis(total.min, a), tPref = Axis(total.preferred, a), tFlex = Axis(total.flexible, a);
      float p = padStart;
      // Slack is left to align only when nothing stretches. The padding cancels out: L 300, tPref
      // 200 and align 0.5 move the start by 50.
      if (tFlex == 0 && tPref < L) p = padStart + ((L - pad) - (tPref - pad)) * align;
      float flexMul = (L > tPref && tFlex > 0) ? (L - tPref) / tFlex : 0;
      // One ratio shrinks all children together: L 150 between tMin 100 and tPref 200 gives 0.5,
      // so a child of 20 to 60 gets 40. Equal totals would divide by zero, and then each child's
      // minimum is its preferred size anyway. Below tMin the ratio stays 0 and the children
      // overflow.
      float lerp = tMin != tPref ? math::Clamp01((L - tMin) / (tPref - tMin)) : 0;
      for (size_t n = 0; n < kids.size(); ++n) {
        // Only the walking order flips; out[i] still belongs to kids[i].
        size_t i = reverseArrangement ? kids.size() - 1 - n : n;
        float mn, pr, fl;
        sizes(kids[i], mn, pr, fl);
        float s = mn + (pr - mn) * lerp + fl * flexMul;
        put(i, p, s);
        p += s + spacing;
      }
    } else {
      float inner = L - pad;
      for (size_t i = 0; i < kids.size(); ++i) {
        float mn, pr, fl;
        sizes(kids[i], mn, pr, fl);
        // Fills the inner extent up to the preferred size, or all of it when flexible, but not
        // below the minimum: inner 80 with 20 to 50 gives 50, or 80 when flexible. The max keeps
        // clamp's upper bound from dropping under its lower one, which is undefined.
        float s = control ? std::clamp(inner, mn, std::max(mn, fl > 0 ? L : pr)) : pr;
        put(i, padStart + (inner - s) * align, s);
      }
    }
  }
}

void GridLayoutGroup::Shape(int n, float width, int& cols, int& rows) const {
  int k = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cols = k;
    rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = k;
    cols = (n + rows - 1) / rows;
  } else {
    float inner = width - float(padding.left + padding.right);
    // Columns need one gap fewer than cells, so a gap is added to the width before dividing: inner
    // 320, cell 100 and gap 10 give 330 / 110 = 3. The 0.001 keeps rounding from losing a column
    // that just fits.
    cols = cellSize.x + spacing.x > 0
               ? static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x)))
               : 1;
    cols = std::clamp(cols, 1, std::max(1, n));
    rows = (n + cols - 1) / cols;
  }
  // Arrange divides by cols, so it must not be 0.
  cols = std::max(cols, 1);
  rows = std::max(rows, n > 0 ? 1 : 0);
}

LayoutSizes GridLayoutGroup::Measure(std::span<const LayoutSizes> kids) const {
  int n = static_cast<int>(kids.size());
  int cols, rows;
  if (constraint == Constraint::Flexible) {
    // No width is known here, so a near-square block is assumed: 7 children give 3 columns and 3
    // rows. Arrange may pick other counts from the real width.
    cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    rows = n > 0 ? (n + cols - 1) / cols : 0;
  } else {
    Shape(n, 0, cols, rows);
  }
  auto extent = [](int count, float cell, float gap) {
    return count > 0 ? count * cell + (count - 1) * gap : 0.0f;
  };
  LayoutSizes s;
  s.preferred = {extent(cols, cellSize.x, spacing.x) + float(padding.left + padding.right),
                 extent(rows, cellSize.y, spacing.y) + float(padding.top + padding.bottom)};
  s.min = s.preferred;
  if (constraint == Constraint::Flexible) s.min.x = cellSize.x + float(padding.left + padding.right);
  return s;
}

void GridLayoutGroup::Arrange(const Rect& box, std::span<const LayoutSizes> kids,
                              std::vector<Rect>& out) const {
  int n = static_cast<int>(kids.size());
  out.assign(kids.size(), Rect{});
  if (n == 0) return;
  int cols, rows;
  Shape(n, box.width, cols, rows);
  float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
  float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  float innerW = box.width - float(padding.left + padding.right);
  float innerH = box.height - float(padding.top + padding.bottom);
  float x0 = box.x + padding.left + (innerW - blockW) * AnchorX(childAlignment);
  // The block is aligned as a whole, so a last row that is not full still starts at the block's
  // edge.
  float top = box.yMax() - padding.top - (innerH - blockH) * (1 - AnchorY(childAlignment));
  for (int i = 0; i < n; ++i) {
    int r = i / cols, c = i % cols;
    if (rightToLeft) c = cols - 1 - c;
    out[i] = {x0 + c * (cellSize.x + spacing.x), top - r * (cellSize.y + spacing.y) - cellSize.y,
              cellSize.x, cellSize.y};
  }
}

}  // namespace engine
