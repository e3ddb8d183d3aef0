#pragma once
// The physical size of the screen the game is shown on, so that what a finger taps and what a
// child reads can be held to sizes in the hand rather than in pixels.
//
// Sizes are in dp: 1/160 inch. The density is given in the units the game's window speaks
// (pointer positions, UiSystem::ScreenSize()), which are screen pixels on most systems:
//   desktop   the renderer reads SDL's display DPI (scaled when the drawable and the window differ)
//   headless  `--dpi N` or `--display-inches D` (the window's diagonal, so `--size 2340x1080
//             --display-inches 6` is a 6-inch phone at 429.5 per inch)
//   browser   a CSS pixel is the web's dp (1/160 inch on a phone, whatever its devicePixelRatio):
//             SetWindowUnitsPerCssPixel(window units / canvas CSS width), i.e. the
//             devicePixelRatio when the canvas's drawing buffer is its CSS size times it.
// While the density is unknown (0), nothing is held to a physical minimum.
#include "engine/core/Math.h"

namespace engine {

class Display {
 public:
  static constexpr float DpPerInch = 160;
  // What a finger needs: the smallest hit area of a control, both ways.
  static constexpr float MinTouchDp = 48;
  // What a child reads: the smallest drawn size of story and hint text.
  static constexpr float MinReadingDp = 14;

  // Window units per inch, as given by the command line or the page embedding the game; 0 (or
  // anything not a positive finite number) means unknown.
  static void SetPixelsPerInch(float ppi);
  // The platform's own figure (SDL's display DPI): taken only while none was given, so a
  // window's resize never overrides what the command line or the page said.
  static void SetPlatformPixelsPerInch(float ppi);
  // The browser's form of the same: window units per CSS pixel.
  static void SetWindowUnitsPerCssPixel(float unitsPerCssPixel) {
    SetPixelsPerInch(unitsPerCssPixel * DpPerInch);
  }
  // The density that makes a window of `size` units measure `inches` corner to corner.
  static float PixelsPerInchFor(Vector2 size, float inches);

  static float PixelsPerInch();
  static bool Known() { return PixelsPerInch() > 0; }
  // Window units per dp (0 while unknown).
  static float PixelsPerDp() { return PixelsPerInch() / DpPerInch; }
  // A length in window units as dp (0 while unknown).
  static float ToDp(float pixels);
  // Whether a window of `size` units is a phone's screen: its shorter side under 600 dp, where
  // tablets begin. Screens laid out for the hand may differ there; never while unknown.
  static bool PhoneSized(Vector2 size);
  static constexpr float PhoneMaxShortSideDp = 600;
};

}  // namespace engine
