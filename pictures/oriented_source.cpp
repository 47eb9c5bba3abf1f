// Upright picture (X, Y) is stored picture (x, y) with, for a stored picture
// of W x H pixels:
//   not swapped (1 to 4): x = X, or W - 1 - X when the columns are reversed;
//                         y = Y, or H - 1 - Y when the rows are;
//   swapped (5 to 8):     x = Y, or W - 1 - Y;  y = X, or H - 1 - X.
#include "pictures/oriented_source.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pictures/exif_orientation.h"

namespace glyphora::pictures {

namespace {

// Ascending, as the readers take them: a reversed mapping makes them descend.
std::vector<int> Ascending(std::vector<int> indexes, bool reversed) {
  if (reversed) std::reverse(indexes.begin(), indexes.end());
  return indexes;
}

std::vector<int> Every_Index(int count) {
  std::vector<int> indexes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) indexes[static_cast<size_t>(i)] = i;
  return indexes;
}

constexpr size_t Held_Bytes_Per_Pixel = 3;

}  // namespace

Oriented_Source::Oriented_Source(Row_Source& stored, int orientation)
    : stored_(stored),
      swaps_sides_(Swaps_Sides(orientation)),
      reverses_columns_(orientation == Orientation_Mirrored || orientation == Orientation_Half_Turn ||
                        orientation == Orientation_Transversed || orientation == Orientation_Turn_Left),
      reverses_rows_(orientation == Orientation_Half_Turn || orientation == Orientation_Flipped ||
                     orientation == Orientation_Turn_Right || orientation == Orientation_Transversed) {
  Take_Sizes();
}

void Oriented_Source::Take_Sizes() {
  width_ = swaps_sides_ ? stored_.Height() : stored_.Width();
  height_ = swaps_sides_ ? stored_.Width() : stored_.Height();
}

void Oriented_Source::Prefer_Reduced(int min_width, int min_height) {
  if (swaps_sides_) {
    stored_.Prefer_Reduced(min_height, min_width);
  } else {
    stored_.Prefer_Reduced(min_width, min_height);
  }
  Take_Sizes();
}

int Oriented_Source::Reduce_For_Cells(int cell_width, int cell_height) {
  const int factor = swaps_sides_ ? stored_.Reduce_For_Cells(cell_height, cell_width)
                                  : stored_.Reduce_For_Cells(cell_width, cell_height);
  Take_Sizes();
  return factor;
}

int Oriented_Source::Stored_Of_Row(int y) const {
  if (swaps_sides_) return reverses_columns_ ? stored_.Width() - 1 - y : y;
  return reverses_rows_ ? stored_.Height() - 1 - y : y;
}

int Oriented_Source::Stored_Of_Column(int x) const {
  if (swaps_sides_) return reverses_rows_ ? stored_.Height() - 1 - x : x;
  return reverses_columns_ ? stored_.Width() - 1 - x : x;
}

std::string Oriented_Source::Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) {
  return swaps_sides_ ? Read_Turned(rows, columns, take) : Read_Mirrored(rows, columns, take);
}

// Each stored row is an upright row, its colours in reverse when the columns
// are: no more held than the one row.
std::string Oriented_Source::Read_Mirrored(std::span<const int> rows, std::span<const int> columns,
                                           const Row_Sink& take) {
  std::vector<int> stored_rows;
  for (const int y : rows) stored_rows.push_back(Stored_Of_Row(y));
  stored_rows = Ascending(std::move(stored_rows), reverses_rows_);
  std::vector<int> stored_columns;  // empty, as `columns`, for every column
  for (const int x : columns) stored_columns.push_back(Stored_Of_Column(x));
  stored_columns = Ascending(std::move(stored_columns), reverses_columns_);
  std::vector<int32_t> reversed(reverses_columns_ ? Column_Count(columns) : 0);
  return stored_.Read(stored_rows, stored_columns, [&](int stored_y, const int32_t* colours) {
    const int y = Stored_Of_Row(stored_y);  // the mapping is its own inverse
    if (!reverses_columns_) return take(y, colours);
    std::reverse_copy(colours, colours + reversed.size(), reversed.begin());
    take(y, reversed.data());
  });
}

// Upright column x is a stored row and upright row y a stored column: the
// stored rows of the asked columns are read, each keeping the stored columns
// of the asked rows, into a grid of the asked rows by the asked columns that
// is handed over once whole.
std::string Oriented_Source::Read_Turned(std::span<const int> rows, std::span<const int> columns,
                                         const Row_Sink& take) {
  const std::vector<int> every_column = columns.empty() ? Every_Index(width_) : std::vector<int>();
  if (columns.empty()) columns = every_column;
  std::vector<int> stored_columns;
  for (const int y : rows) stored_columns.push_back(Stored_Of_Row(y));
  stored_columns = Ascending(std::move(stored_columns), reverses_columns_);
  // The asked columns (ascending, maybe repeated) as stored rows: each stored
  // row once, ascending, with the run of asked columns it gives.
  struct Run {
    int stored_y;
    size_t first, end;  // of `columns`
  };
  std::vector<Run> runs;
  for (size_t c = 0; c < columns.size(); ++c) {
    const int stored_y = Stored_Of_Column(columns[c]);
    if (!runs.empty() && runs.back().stored_y == stored_y) {
      runs.back().end = c + 1;
    } else {
      runs.push_back({stored_y, c, c + 1});
    }
  }
  if (reverses_rows_) std::reverse(runs.begin(), runs.end());
  std::vector<int> stored_rows;
  for (const Run& run : runs) stored_rows.push_back(run.stored_y);

  const size_t width = columns.size();
  std::vector<int32_t> held;
  const std::string error = stored_.Read(stored_rows, stored_columns, [&](int stored_y, const int32_t* colours) {
    // Taken when the first row comes: a file that holds no pixels costs nothing.
    if (held.empty()) held.resize(rows.size() * width);
    const auto found = std::lower_bound(stored_rows.begin(), stored_rows.end(), stored_y);
    const Run& run = runs[static_cast<size_t>(found - stored_rows.begin())];
    for (size_t k = 0; k < rows.size(); ++k) {
      const size_t row = reverses_columns_ ? rows.size() - 1 - k : k;
      std::fill(held.begin() + static_cast<std::ptrdiff_t>(row * width + run.first),
                held.begin() + static_cast<std::ptrdiff_t>(row * width + run.end), colours[k]);
    }
  });
  if (!error.empty() || held.empty()) return error;
  for (size_t row = 0; row < rows.size(); ++row) take(rows[row], held.data() + row * width);
  return {};
}

std::string Oriented_Source::Read_Stored(const Stored_Row_Sink& take) {
  if (!swaps_sides_ && !reverses_rows_) return Read_Stored_Mirrored(take);
  // A stored row is an upright column when the sides swap (Stored_Of_Column
  // of its y), else an upright row; `at` is where its first pixel goes in
  // `held`, and `step` the way from one of its pixels to the next: backwards
  // when the stored columns are shown reversed.
  const auto upright_width = static_cast<size_t>(width_);
  const auto row_bytes = upright_width * Held_Bytes_Per_Pixel;
  std::vector<uint8_t> held;
  const std::string error = stored_.Read_Stored([&](int stored_y, const Stored_Row& row) {
    // Taken when the first row comes: a file that holds no pixels costs nothing.
    if (held.empty()) held.resize(row_bytes * static_cast<size_t>(height_));
    const auto stored_width = static_cast<size_t>(stored_.Width());
    const auto line = static_cast<size_t>(swaps_sides_ ? Stored_Of_Column(stored_y) : Stored_Of_Row(stored_y));
    const size_t first_x = reverses_columns_ ? stored_width - 1 : 0;
    std::ptrdiff_t at, step;
    if (swaps_sides_) {
      at = static_cast<std::ptrdiff_t>(first_x * row_bytes + line * Held_Bytes_Per_Pixel);
      step = static_cast<std::ptrdiff_t>(row_bytes);
    } else {
      at = static_cast<std::ptrdiff_t>(line * row_bytes + first_x * Held_Bytes_Per_Pixel);
      step = static_cast<std::ptrdiff_t>(Held_Bytes_Per_Pixel);
    }
    if (reverses_columns_) step = -step;
    // A spaced row (one pass of an interlaced picture) holds some columns only.
    for (size_t k = 0; k < row.Pixels(stored_width); ++k) {
      uint8_t* pixel = held.data() + at + static_cast<std::ptrdiff_t>(row.Column(k)) * step;
      if (row.form == Stored_Row::Form::Bgr) {
        std::copy(row.bytes + k * row.step, row.bytes + k * row.step + Held_Bytes_Per_Pixel, pixel);
      } else {
        const auto colour = static_cast<uint32_t>(row.Colour(k));
        pixel[0] = static_cast<uint8_t>(colour >> 16);
        pixel[1] = static_cast<uint8_t>(colour >> 8);
        pixel[2] = static_cast<uint8_t>(colour);
      }
    }
  });
  if (!error.empty() || held.empty()) return error;
  Stored_Row upright;
  upright.form = Stored_Row::Form::Bgr;
  upright.step = Held_Bytes_Per_Pixel;
  for (int y = 0; y < height_; ++y) {
    upright.bytes = held.data() + static_cast<size_t>(y) * row_bytes;
    take(y, upright);
  }
  return {};
}

// Each stored row is the upright row, its pixels in reverse.
std::string Oriented_Source::Read_Stored_Mirrored(const Stored_Row_Sink& take) {
  if (!reverses_columns_) return stored_.Read_Stored(take);
  const auto width = static_cast<size_t>(width_);
  std::vector<int32_t> colours;
  std::vector<uint8_t> bytes;
  return stored_.Read_Stored([&](int y, const Stored_Row& row) {
    Stored_Row mirrored = row;
    switch (row.form) {
      case Stored_Row::Form::Colours:
        colours.resize(width);
        std::reverse_copy(row.colours, row.colours + width, colours.begin());
        mirrored.colours = colours.data();
        break;
      case Stored_Row::Form::Bgr:
        bytes.resize(width * row.step);
        for (size_t x = 0; x < width; ++x) {
          const uint8_t* pixel = row.bytes + x * row.step;
          std::copy(pixel, pixel + row.step, bytes.begin() + static_cast<std::ptrdiff_t>((width - 1 - x) * row.step));
        }
        mirrored.bytes = bytes.data();
        break;
      case Stored_Row::Form::Indexes:
        bytes.resize(width);
        std::reverse_copy(row.bytes, row.bytes + width, bytes.begin());
        mirrored.bytes = bytes.data();
        break;
      case Stored_Row::Form::Spaced:
        // The same columns counted from the other side: the last comes first.
        if (row.count == 0) break;
        colours.resize(row.count);
        std::reverse_copy(row.colours, row.colours + row.count, colours.begin());
        mirrored.colours = colours.data();
        mirrored.first = width - 1 - row.Column(row.count - 1);
        break;
    }
    take(y, mirrored);
  });
}

}  // namespace glyphora::pictures
