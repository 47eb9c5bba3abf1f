// A picture turned upright: a row source over a reader's stored picture whose
// size, rows and columns are those of the picture as its orientation says to
// show it (a JPEG's Exif block, Row_Source::Orientation), asking the reader
// for the stored rows and columns they are made of.
//
// What it holds: turned a quarter (orientations 5 to 8), an upright row is a
// stored column, so Read asks for the stored rows that the asked columns are
// and keeps of each the stored columns that the asked rows are: the asked
// rows by the asked columns, what the caller asked for and no more (the
// default mode's grid). Read_Stored gives every pixel in upright row order,
// as fine mode's sums depend on that order; its rows are stored columns, or
// stored rows from the bottom up (3 and 4), so it holds the stored picture
// turned upright, three bytes a pixel, and gives the rows once it is all in.
// Mirrored alone (2), both give each row as it comes, reversed.
#pragma once

#include <span>
#include <string>

#include "pictures/row_source.h"

namespace glyphora::pictures {

class Oriented_Source : public Row_Source {
 public:
  // `stored` must outlive this source, and is read through it alone.
  // `orientation` 1 to 8; anything else is 1, the picture as stored.
  Oriented_Source(Row_Source& stored, int orientation);

  std::string Read(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take) override;
  std::string Read_Stored(const Stored_Row_Sink& take) override;
  // The reader's reduction, its least sides swapped when the picture is
  // turned a quarter.
  void Prefer_Reduced(int min_width, int min_height) override;
  // The same, the cell's sides swapped when the picture is turned a quarter:
  // an upright pixel's block is the stored picture's block turned.
  int Reduce_For_Cells(int cell_width, int cell_height) override;
  // Upright already.
  int Orientation() const override { return 1; }

 private:
  void Take_Sizes();
  // The stored row or column that upright row y or column x is.
  int Stored_Of_Row(int y) const;
  int Stored_Of_Column(int x) const;
  std::string Read_Mirrored(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take);
  std::string Read_Turned(std::span<const int> rows, std::span<const int> columns, const Row_Sink& take);
  std::string Read_Stored_Mirrored(const Stored_Row_Sink& take);

  Row_Source& stored_;
  bool swaps_sides_;       // upright rows are stored columns (5 to 8)
  bool reverses_columns_;  // the stored columns are shown right to left, or bottom to top
  bool reverses_rows_;     // the stored rows are shown bottom to top, or right to left
};

}  // namespace glyphora::pictures
