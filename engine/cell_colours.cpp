/*
 * Turns source pixels into the colours shown for characters. Colour_Grid splits each source row
 * into red, green and blue, passes it through a byte-to-light table and adds it to one Tone_Grid a
 * channel; Read_Row later takes the mean light of each cell back to bytes and packs the three
 * again. Shown_Colour is a separate last step that applies the negative and the correction to a
 * packed colour, so the grids hold light untouched by the settings.
 */
#include "engine/cell_colours.h"

#include <algorithm>
#include <cmath>

#include "fine/light.h"

namespace glyphora::engine {

namespace {

constexpr int Correction_Steps = 40;

// Each byte of the sRGB scale in linear light.
const std::array<float, 256>& Linear_Of_Byte() {
  // Built on the first call and kept, so a pixel costs a lookup for each channel instead of an
  // sRGB conversion.
  static const std::array<float, 256> table = [] {
    std::array<float, 256> linear{};
    for (size_t i = 0; i < linear.size(); ++i) linear[i] = fine::From_Srgb(static_cast<float>(i) / 255.0f);
    return linear;
  }();
  return table;
}

uint8_t Shown_Channel(uint32_t value, int correction, bool negative) {
  // The inversion comes before the correction, so a positive correction lightens a negative too:
  // 200 inverted is 55, and at -8 it becomes (55 * 40 - 2040 + 20) / 40 = 4.
  const int base = negative ? 255 - static_cast<int>(value) : static_cast<int>(value);
  // base + correction * 255 / 40, rounded to the nearest byte, halves away from zero.
  const int scaled = base * Correction_Steps + correction * 255;
  // Integer division cuts towards zero, so a value below zero is rounded by its size and the sign
  // put back.
  const int rounded = scaled >= 0 ? (scaled + Correction_Steps / 2) / Correction_Steps
                                  : -((-scaled + Correction_Steps / 2) / Correction_Steps);
  return static_cast<uint8_t>(std::clamp(rounded, 0, 255));
}

// Read_Row shifts the result into place without a mask, so light above 1 would spill into the next
// channel.
uint32_t Byte_Of_Linear(float linear) {
  return static_cast<uint32_t>(std::lround(fine::To_Srgb(linear) * 255.0f));
}

}  // namespace

Rgb Shown_Colour(int32_t colour, int correction, bool negative) {
  // Unsigned, so that -1, the colour of a point outside the picture, splits into three bytes of
  // 255: white.
  const auto bits = static_cast<uint32_t>(colour);
  return {Shown_Channel(bits & 0xFF, correction, negative), Shown_Channel((bits >> 8) & 0xFF, correction, negative),
          Shown_Channel((bits >> 16) & 0xFF, correction, negative)};
}

Colour_Grid::Colour_Grid(int source_width, int source_height, int columns, int rows)
    : channels_{fine::Tone_Grid(source_width, source_height, columns, rows),
                fine::Tone_Grid(source_width, source_height, columns, rows),
                fine::Tone_Grid(source_width, source_height, columns, rows)} {}

template <typename Colour_At>
void Colour_Grid::Add_Channels(int y, const Colour_At& colour_at) {
  // `colour_at` is asked afresh for each channel, so it must give the same colour each time for
  // the same x.
  const std::array<float, 256>& linear = Linear_Of_Byte();
  for (size_t channel = 0; channel < channels_.size(); ++channel) {
    const unsigned shift = 8 * static_cast<unsigned>(channel);
    channels_[channel].Add_Light_Row(y, [&](uint32_t x) { return linear[(colour_at(x) >> shift) & 0xFF]; });
  }
}

void Colour_Grid::Add_Row(int y, const pictures::Stored_Row& row) {
  using Form = pictures::Stored_Row::Form;
  switch (row.form) {
    case Form::Colours:
      Add_Channels(y, [&](uint32_t x) { return static_cast<uint32_t>(row.colours[x]); });
      break;
    case Form::Bgr:
      Add_Channels(y, [&](uint32_t x) {
        const uint8_t* pixel = row.bytes + x * row.step;
        // Blue is stored first: bytes 50, 100, 200 become 0x003264C8, with red in the low byte.
        return static_cast<uint32_t>(pixel[2]) | static_cast<uint32_t>(pixel[1]) << 8 |
               static_cast<uint32_t>(pixel[0]) << 16;
      });
      break;
    case Form::Indexes:
      Add_Channels(y, [&](uint32_t x) { return static_cast<uint32_t>(row.palette[row.bytes[x]]); });
      break;
    case Form::Spaced: {
      const std::array<float, 256>& linear = Linear_Of_Byte();
      for (size_t channel = 0; channel < channels_.size(); ++channel) {
        const unsigned shift = 8 * static_cast<unsigned>(channel);
        // Here k counts the pixels the row carries, not source columns; `first` and `spacing` tell
        // the grid where they lie.
        channels_[channel].Add_Spaced_Light_Row(y, row.first, row.spacing, row.count, [&](size_t k) {
          return linear[(static_cast<uint32_t>(row.colours[k]) >> shift) & 0xFF];
        });
      }
      break;
    }
  }
}

void Colour_Grid::Read_Row(int y, std::span<int32_t> colours) const {
  const fine::Tone_Grid::Cell_Row red = channels_[0].Row(y);
  // Each grid keeps only the row it gave last, so each channel is read whole
  // before the next is asked.
  for (size_t x = 0; x < colours.size(); ++x) colours[x] = static_cast<int32_t>(Byte_Of_Linear(red.Cell(static_cast<int>(x))));
  // Red was assigned, clearing what the caller's span held; green and blue can then be ORed in.
  for (size_t channel = 1; channel < channels_.size(); ++channel) {
    const fine::Tone_Grid::Cell_Row cells = channels_[channel].Row(y);
    const unsigned shift = 8 * static_cast<unsigned>(channel);
    for (size_t x = 0; x < colours.size(); ++x) {
      colours[x] = static_cast<int32_t>(static_cast<uint32_t>(colours[x]) |
                                        Byte_Of_Linear(cells.Cell(static_cast<int>(x))) << shift);
    }
  }
}

}  // namespace glyphora::engine
