// A GIF's frames as a browser shows them. The canvas is the logical screen
// (made larger where the first frame reaches past it, as browsers do, so that
// a screen of 0 x 0 still shows the picture), transparent at first. Each frame
// is drawn over it, clipped to it: its transparent colour, and the indexes
// past its colour table, leave what was there. Before the next frame is drawn
// the frame is disposed of as its graphics control block says: 0 and 1 keep
// it, 2 clears its rectangle to transparent (as browsers do, rather than to
// the background colour), 3 puts back what its rectangle held before it. What
// is still transparent when a frame is shown is white paper.
//
// The file is read into memory once. A first pass counts the frames without
// decoding them and finds the loop count (the NETSCAPE2.0 block); a frame
// that cannot be read ends the frames there, unless it is the first. Each
// frame is then decoded a row at a time, straight onto the canvas, which is
// RGBA: 4 bytes a pixel, and as much again for the rectangle of a frame that
// is to be put back (disposal 3).
#include <algorithm>
#include <array>
#include <cstring>

#include "messages/messages.h"
#include "pictures/animation.h"
#include "pictures/gif_support.h"
#include "pictures/picture_decode.h"

namespace glyphora::pictures {

using messages::_;
using messages::Format;

namespace {

// A graphics control block's settings, for the one frame after it.
struct Frame_Control {
  int disposal = DISPOSAL_UNSPECIFIED;
  int transparent_index = NO_TRANSPARENT_COLOR;
  int delay_centiseconds = 0;
};

// A rectangle of the canvas.
struct Area {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

int Shown_Delay_Ms(int centiseconds) {
  const int ms = centiseconds * 10;
  return ms < Shortest_Gif_Delay_Ms ? Brief_Gif_Delay_Shown_Ms : ms;
}

// giflib keeps a copy of every frame's descriptor and colour table it has
// read, for DGifSlurp; reading frame by frame, they are let go after each
// frame, so that the memory does not grow with the frames.
void Forget_Saved_Images(GifFileType* gif) {
  GifFreeSavedImages(gif);
  gif->ImageCount = 0;
}

bool Is_Loop_Block(const GifByteType* block) {
  return block && block[0] == 11 &&
         (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
}

// Reads one extension whole: a graphics control block into `control`, a loop
// block into `loop_count` (when asked for). False at a fault.
bool Read_Extension(GifFileType* gif, Frame_Control& control, int* loop_count) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
    GraphicsControlBlock read;
    if (DGifExtensionToGCB(block[0], block + 1, &read) == GIF_OK) {
      control = {read.DisposalMode, read.TransparentColor, read.DelayTime};
    }
  }
  const bool loop_block = code == APPLICATION_EXT_FUNC_CODE && Is_Loop_Block(block);
  while (block) {
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    // The loop block's sub-block: 1, then the count, least byte first. A count
    // is how often the frames are played again after the first time.
    if (loop_block && loop_count && block && block[0] >= 3 && block[1] == 1) {
      const int repeats = block[2] | (block[3] << 8);
      *loop_count = repeats == 0 ? 0 : repeats + 1;
    }
  }
  return true;
}

std::string Frame_Problem(const GifFileType* gif) {
  const GifImageDesc& frame = gif->Image;
  const std::string size_problem =
      Size_Problem(static_cast<uint64_t>(std::max(frame.Width, 0)), static_cast<uint64_t>(std::max(frame.Height, 0)));
  if (!size_problem.empty()) return size_problem;
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours || colours->ColorCount <= 0) return _("the GIF has no colour table");
  return {};
}

// What the first pass finds.
struct Survey {
  int frames = 0;
  int loop_count = 1;  // without a loop block, the frames are played once
  int screen_width = 0;
  int screen_height = 0;
  std::string error;  // why not even the first frame can be read
};

// Passes over one frame's compressed data; false at a fault.
bool Skip_Frame_Data(GifFileType* gif) {
  int code_size = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &code_size, &block) != GIF_OK) return false;
  while (block) {
    if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
  }
  return true;
}

Survey Survey_Frames(std::span<const uint8_t> bytes) {
  Survey survey;
  Byte_Input input = Byte_Input::From_Memory(bytes);
  int open_error = 0;
  Gif_File gif = Open_Gif_File(input, open_error);
  if (!gif) {
    survey.error = Gif_Error(open_error);
    return survey;
  }
  survey.screen_width = gif->SWidth;
  survey.screen_height = gif->SHeight;
  // A fault before the first frame is the file's; after it, the frames end.
  auto fault = [&](std::string why) {
    if (survey.frames == 0) survey.error = std::move(why);
    return survey;
  };
  Frame_Control ignored;
  while (survey.frames < Max_Animation_Frames) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return fault(Gif_Error(gif->Error));
    if (record == TERMINATE_RECORD_TYPE) break;
    if (record == EXTENSION_RECORD_TYPE) {
      if (!Read_Extension(gif.get(), ignored, &survey.loop_count)) return fault(Gif_Error(gif->Error));
    } else if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) != GIF_OK) return fault(Gif_Error(gif->Error));
      const std::string problem = Frame_Problem(gif.get());
      if (!problem.empty()) return fault(problem);
      if (survey.frames == 0) {
        // The first frame's own size is checked above, so this cannot overflow.
        survey.screen_width = std::max(survey.screen_width, gif->Image.Left + gif->Image.Width);
        survey.screen_height = std::max(survey.screen_height, gif->Image.Top + gif->Image.Height);
      }
      const bool whole = Skip_Frame_Data(gif.get());
      Forget_Saved_Images(gif.get());
      if (!whole) return fault(Gif_Error(gif->Error));
      ++survey.frames;
    }
  }
  if (survey.frames == 0) survey.error = _("the GIF holds no picture");
  return survey;
}

class Gif_Animation : public Animation {
 public:
  Gif_Animation(std::vector<uint8_t> bytes, const Survey& survey)
      : bytes_(std::move(bytes)),
        canvas_(static_cast<size_t>(survey.screen_width) * static_cast<size_t>(survey.screen_height) * 4),
        frame_(canvas_.data(), survey.screen_width, survey.screen_height) {
    width_ = survey.screen_width;
    height_ = survey.screen_height;
    frame_count_ = survey.frames;
    loop_count_ = survey.loop_count;
  }

  bool Next(std::string& error) override {
    error.clear();
    if (frame_number_ >= frame_count_ || !gif_) return false;
    Dispose_Of_Previous();
    Frame_Control control;
    for (;;) {
      GifRecordType record = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif_.get(), &record) != GIF_OK) return Fail(Gif_Error(gif_->Error), error);
      if (record == TERMINATE_RECORD_TYPE) return Fail(_("the GIF holds no picture"), error);
      if (record == EXTENSION_RECORD_TYPE) {
        if (!Read_Extension(gif_.get(), control, nullptr)) return Fail(Gif_Error(gif_->Error), error);
      } else if (record == IMAGE_DESC_RECORD_TYPE) {
        const std::string why = Draw_Frame(control);
        if (!why.empty()) return Fail(why, error);
        ++frame_number_;
        delay_ms_ = Shown_Delay_Ms(control.delay_centiseconds);
        return true;
      }
    }
  }

  Row_Source& Frame() override { return frame_; }
  const uint8_t* Canvas() const override { return canvas_.data(); }

  bool Rewind(std::string& error) override {
    gif_.reset();
    input_ = Byte_Input::From_Memory(bytes_);
    int open_error = 0;
    gif_ = Open_Gif_File(input_, open_error);
    std::fill(canvas_.begin(), canvas_.end(), uint8_t{0});
    frame_number_ = 0;
    delay_ms_ = 0;
    previous_disposal_ = DISPOSAL_UNSPECIFIED;
    work_ = 0;
    if (!gif_) {
      error = Gif_Error(open_error);
      return false;
    }
    return true;
  }

 private:
  struct Palette_Entry {
    uint8_t rgba[4] = {0, 0, 0, 0};
    bool shown = false;  // the transparent index and those past the table leave the canvas as it is
  };

  bool Fail(std::string why, std::string& error) {
    error = std::move(why);
    gif_.reset();  // nothing more is read
    return false;
  }

  uint8_t* Pixel(int x, int y) {
    return canvas_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  }

  // The part of the frame's rectangle on the canvas; empty when none is.
  Area On_Canvas(const GifImageDesc& frame) const {
    const int left = std::clamp(frame.Left, 0, width_), top = std::clamp(frame.Top, 0, height_);
    const int right = static_cast<int>(std::clamp<int64_t>(int64_t{frame.Left} + frame.Width, left, width_));
    const int bottom = static_cast<int>(std::clamp<int64_t>(int64_t{frame.Top} + frame.Height, top, height_));
    return {left, top, right - left, bottom - top};
  }

  void Dispose_Of_Previous() {
    const Area& area = previous_area_;
    if (area.width == 0 || area.height == 0) {  // wholly off the canvas, or none yet
      previous_disposal_ = DISPOSAL_UNSPECIFIED;
      return;
    }
    const size_t row_bytes = static_cast<size_t>(area.width) * 4;
    if (previous_disposal_ == DISPOSE_BACKGROUND) {
      for (int y = area.top; y < area.top + area.height; ++y) std::memset(Pixel(area.left, y), 0, row_bytes);
    } else if (previous_disposal_ == DISPOSE_PREVIOUS) {
      for (int y = 0; y < area.height; ++y) {
        std::memcpy(Pixel(area.left, area.top + y), saved_.data() + static_cast<size_t>(y) * row_bytes, row_bytes);
      }
    }
    previous_disposal_ = DISPOSAL_UNSPECIFIED;
  }

  // Decodes the frame whose descriptor comes next onto the canvas; why not.
  std::string Draw_Frame(const Frame_Control& control) {
    GifFileType* gif = gif_.get();
    if (DGifGetImageDesc(gif) != GIF_OK) return Gif_Error(gif->Error);
    std::string problem = Frame_Problem(gif);
    if (problem.empty()) problem = Count_Work(gif->Image);
    if (!problem.empty()) {
      Forget_Saved_Images(gif);
      return problem;
    }
    const GifImageDesc frame = gif->Image;
    const Area area = On_Canvas(frame);
    if (control.disposal == DISPOSE_PREVIOUS) Save(area);
    const std::array<Palette_Entry, 256> palette = Palette_Of(gif, control.transparent_index);
    Forget_Saved_Images(gif);
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    for (int stored = 0; stored < frame.Height; ++stored) {
      if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) return Gif_Error(gif->Error);
      const int y = frame.Top + Picture_Row(stored, frame.Height, frame.Interlace);
      if (y < area.top || y >= area.top + area.height) continue;
      for (int x = area.left; x < area.left + area.width; ++x) {
        const Palette_Entry& entry = palette[line[static_cast<size_t>(x - frame.Left)]];
        if (entry.shown) std::memcpy(Pixel(x, y), entry.rgba, 4);
      }
    }
    previous_area_ = area;
    previous_disposal_ = control.disposal;
    return {};
  }

  static std::array<Palette_Entry, 256> Palette_Of(const GifFileType* gif, int transparent_index) {
    const ColorMapObject* colours = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    std::array<Palette_Entry, 256> palette{};
    for (int i = 0; i < std::min(colours->ColorCount, 256); ++i) {
      const GifColorType& c = colours->Colors[i];
      palette[static_cast<size_t>(i)] = {{c.Red, c.Green, c.Blue, 255}, i != transparent_index};
    }
    return palette;
  }

  void Save(const Area& area) {
    if (area.width == 0 || area.height == 0) return;  // nothing of it is on the canvas
    const size_t row_bytes = static_cast<size_t>(area.width) * 4;
    saved_.resize(row_bytes * static_cast<size_t>(area.height));
    for (int y = 0; y < area.height; ++y) {
      std::memcpy(saved_.data() + static_cast<size_t>(y) * row_bytes, Pixel(area.left, area.top + y), row_bytes);
    }
  }

  std::string Count_Work(const GifImageDesc& frame) {
    work_ += static_cast<uint64_t>(frame.Width) * static_cast<uint64_t>(frame.Height) +
             static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_);
    if (work_ <= Max_Animation_Work) return {};
    return Format(_("the animation is too long: its frames up to frame %s come to more than %s pixels"),
                  {std::to_string(frame_number_ + 1), std::to_string(Max_Animation_Work)});
  }

  std::vector<uint8_t> bytes_;
  Byte_Input input_ = Byte_Input::From_Memory({});
  Gif_File gif_;
  std::vector<uint8_t> canvas_;
  Rgba_Canvas_Source frame_;
  std::vector<uint8_t> saved_;  // the rectangle a disposal 3 frame puts back
  Area previous_area_;
  int previous_disposal_ = DISPOSAL_UNSPECIFIED;
  uint64_t work_ = 0;
};

}  // namespace

Open_Animation_Result Open_Gif_Animation(Byte_Input& input) {
  Read_Result read = Read_All(input);
  if (!read.error.empty()) return {nullptr, std::move(read.error)};
  const Survey survey = Survey_Frames(read.bytes);
  if (!survey.error.empty()) return {nullptr, survey.error};
  const std::string size_problem =
      Size_Problem(static_cast<uint64_t>(survey.screen_width), static_cast<uint64_t>(survey.screen_height));
  if (!size_problem.empty()) return {nullptr, size_problem};
  auto animation = std::make_unique<Gif_Animation>(std::move(read.bytes), survey);
  std::string error;
  if (!animation->Rewind(error)) return {nullptr, error};
  return {std::move(animation), {}};
}

}  // namespace glyphora::pictures
