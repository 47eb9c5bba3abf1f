/*
 * Composes each GIF frame on one running canvas and keeps a full copy per frame, which can then be
 * flattened into an opaque picture. A frame's disposal is applied only when the next frame begins,
 * so each copy shows its frame as drawn, and the last frame's disposal has no effect.
 */
#include "pictures/tests/gif_reference.h"

namespace glyphora::pictures::testing {

std::vector<Canvas> Reference_Frames(int width, int height, const std::vector<GifColorType>& global,
                                     const std::vector<Gif_Frame>& frames) {
  std::vector<Canvas> shown;
  Canvas canvas(static_cast<size_t>(width * height), Rgba{0, 0, 0, 0});
  Canvas before = canvas;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i > 0) {
      const Gif_Frame& last = frames[i - 1];
      if (last.disposal == 2) {
        for (int y = last.top; y < last.top + last.height; ++y) {
          for (int x = last.left; x < last.left + last.width; ++x) {
            if (x < width && y < height) canvas[static_cast<size_t>(y * width + x)] = {0, 0, 0, 0};
          }
        }
      } else if (last.disposal == 3) {
        canvas = before;
      }
    }
    // Taken after the previous disposal and before drawing, so successive frames of disposal 3 all
    // return to the same canvas.
    before = canvas;
    const Gif_Frame& frame = frames[i];
    const std::vector<GifColorType>& table = frame.local_colours.empty() ? global : frame.local_colours;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const int index = frame.indexes[static_cast<size_t>(y * frame.width + x)];
        const int cx = frame.left + x, cy = frame.top + y;
        // Without the cx test a pixel would wrap: at width 10, cx 10 in row 0 is offset 10, the
        // start of row 1.
        if (cx >= width || cy >= height || index == frame.transparent_index || index >= static_cast<int>(table.size())) {
          continue;
        }
        const GifColorType& c = table[static_cast<size_t>(index)];
        canvas[static_cast<size_t>(cy * width + cx)] = {c.Red, c.Green, c.Blue, 255};
      }
    }
    shown.push_back(canvas);
  }
  return shown;
}

Picture Canvas_Picture(const Canvas& canvas, int width, int height) {
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba& p = canvas[static_cast<size_t>(y * width + x)];
      // Alpha is only ever 0 or 255 in composed frames, so nothing needs blending.
      picture.Set(x, y, p[3] ? Rgb(p[0], p[1], p[2]) : White_Pixel);
    }
  }
  return picture;
}

}  // namespace glyphora::pictures::testing
