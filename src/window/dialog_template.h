// The run-status dialog (template 101) as a table: every control with its
// kind, id, caption, position and size in dialog units, text alignment and
// tab stop, and the conversion of dialog units to pixels.
#pragma once

#include <span>

namespace tv {

enum class ControlKind { group_box, label, field, button, progress_bar };
enum class TextAlign { left, right, centred };

struct ControlTemplate {
  ControlKind kind;
  int id;               // -1 for the static labels and group boxes
  const char* caption;  // button, label and group-box texts; empty for fields
  int x, y, width, height;  // dialog units
  TextAlign align;
  bool tab_stop;
  bool vertically_centred;  // "Model run directory"
};

struct DialogTemplate {
  const char* caption;
  int width, height;  // dialog units
  const char* font_family;
  int font_pixels;
  std::span<const ControlTemplate> controls;
};

const DialogTemplate& RUN_STATUS_TEMPLATE();

// Dialog units to pixels with the template font's base units 6 x 13; each
// edge is converted on its own, so that a width is right edge - left edge.
constexpr int dialog_x_pixels(int x) { return (x * 6 + 2) / 4; }
constexpr int dialog_y_pixels(int y) { return (y * 13 + 4) / 8; }

struct PixelRect {
  int left, top, width, height;
};
constexpr PixelRect pixel_rect(int x, int y, int width, int height) {
  const int l = dialog_x_pixels(x), t = dialog_y_pixels(y);
  return PixelRect{l, t, dialog_x_pixels(x + width) - l, dialog_y_pixels(y + height) - t};
}

}  // namespace tv
