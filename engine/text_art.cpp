/*
 * Turns a picture into a grid held in memory, then replays that grid as lines of text as often as
 * asked. From_Source picks the mode by whether a palette is set and fills the matching optional
 * member. Write repeats the same test before it dereferences that member, so the palette pointer
 * and the filled grid must agree. Output to an Art_Sink goes through an adapter into the plain
 * Write, so the characters take one path with or without colour.
 */
#include "engine/text_art.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/fine_picture.h"
#include "engine/sample_picture.h"
#include "fine/builtin_palette.h"
#include "pictures/oriented_source.h"
#include "pictures/row_source.h"
#include "platform/random.h"

namespace glyphora::engine {

namespace {

// The row loop's lines into an art sink, each with its row's colours read
// from `colours_of` (none without it).
class Coloured_Rows : public Output_Channel {
 public:
  using Colours_Of_Row = std::function<void(int y, std::span<int32_t> colours)>;
  Coloured_Rows(Art_Sink& sink, Colours_Of_Row colours_of, int correction, bool negative)
      : sink_(sink), colours_of_(std::move(colours_of)), correction_(correction), negative_(negative) {}

  bool Write_Header(Text_View header) override { return sink_.Header(header); }
  bool Write_Line(Text_View line) override {
    // Rows carry no number of their own, so they are counted here from 0: lines must come from the
    // top, and an adapter serves one run only.
    const int y = next_row_++;
    if (!colours_of_) return sink_.Row(line, {});
    stored_.resize(line.size());
    shown_.resize(line.size());
    colours_of_(y, stored_);
    for (size_t x = 0; x < line.size(); ++x) shown_[x] = Shown_Colour(stored_[x], correction_, negative_);
    return sink_.Row(line, shown_);
  }
  bool Finish() override { return true; }
  Text Failure() const override { return {}; }

 private:
  Art_Sink& sink_;
  Colours_Of_Row colours_of_;
  int correction_;
  bool negative_;
  int next_row_ = 0;
  std::vector<int32_t> stored_;
  std::vector<Rgb> shown_;
};

Art_Settings Within_Ranges(Art_Settings settings) {
  settings.width = std::clamp(settings.width, Line_Width_Min, Line_Width_Max);
  settings.correction = std::clamp(settings.correction, Correction_Min, Correction_Max);
  return settings;
}

}  // namespace

std::span<const uint8_t> Builtin_Picture() { return Sample_Picture_Bytes(); }

const fine::Ink_Palette& Builtin_Fine_Palette() {
  // Built once and kept until the program ends, so any art may hold a pointer to it.
  static const fine::Ink_Palette palette = fine::Ink_Palette::Of_Sorted(fine::Builtin_Glyphs());
  return palette;
}

Text_Art::Text_Art(const Art_Settings& settings, const Grid_Size& grid, int picture_width, int picture_height)
    : settings_(settings), grid_(grid), picture_width_(picture_width), picture_height_(picture_height) {}

Read_Result Text_Art::Read(pictures::Byte_Input& input, const Art_Settings& settings) {
  const pictures::Open_Result opened = pictures::Open_Picture(input);
  if (!opened.source) {
    Read_Result result;
    result.error = opened.error;
    return result;
  }
  return From_Source(*opened.source, settings);
}

Read_Result Text_Art::From_Source(pictures::Row_Source& stored, const Art_Settings& settings) {
  Read_Result result;
  const Art_Settings kept = Within_Ranges(settings);
  // Turned upright once, here, for both modes and every reader.
  std::optional<pictures::Oriented_Source> upright;
  // Orientation 1 is already upright and needs no wrapper. The grid below is shaped from the
  // turned size: a 4000 x 3000 picture stored with a quarter turn counts as 3000 x 4000.
  if (!kept.as_stored && stored.Orientation() != 1) upright.emplace(stored, stored.Orientation());
  pictures::Row_Source& source = upright ? *upright : stored;
  Text_Art art(kept, Grid_For(source.Width(), source.Height(), kept.width), source.Width(), source.Height());
  if (kept.fine_palette) {
    // Fine art takes every source pixel: each cell is the mean of its area.
    art.tones_.emplace(Sample_Picture(source, art.grid_, result.error, kept.colour ? &art.colours_ : nullptr));
  } else {
    // Only the source pixels the grid takes are read.
    art.grid_picture_.emplace(source, art.grid_, result.error);
  }
  // Both branches report failure through the error text alone, so a partly filled art is dropped
  // here and the result holds either an art or an error.
  if (result.error.empty()) result.art.emplace(std::move(art));
  return result;
}

bool Text_Art::Write(Output_Channel& channel) const {
  const auto correction = static_cast<int16_t>(settings_.correction);
  if (settings_.fine_palette) {
    return Write_Fine_Art(*tones_, *settings_.fine_palette, settings_.picture_name, correction, settings_.negative,
                          channel);
  }
  // Started afresh from the seed on each call; a generator kept between calls would have moved on
  // and given other characters the second time.
  Random_Source random(settings_.seed);
  return Write_Text_Art(*grid_picture_, {settings_.picture_name, correction, settings_.negative}, channel, random);
}

bool Text_Art::Write(Art_Sink& sink) const {
  Coloured_Rows::Colours_Of_Row colours_of;
  // Colours held apart exist in fine mode only, so the default mode falls through to its grid.
  // With neither, the function stays empty and the adapter sends rows without colours.
  if (settings_.colour && colours_) {
    colours_of = [this](int y, std::span<int32_t> colours) { colours_->Read_Row(y, colours); };
  } else if (settings_.colour && grid_picture_) {
    // The default mode's character takes its tone from one source pixel,
    // and its colour with it.
    colours_of = [this](int y, std::span<int32_t> colours) { grid_picture_->Read_Row(y, colours); };
  }
  Coloured_Rows channel(sink, std::move(colours_of), settings_.correction, settings_.negative);
  // The adapter is an Output_Channel, so this picks the other overload and does not call itself.
  return Write(channel);
}

}  // namespace glyphora::engine
