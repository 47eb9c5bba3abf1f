// Recording stand-ins for the window, the working picture and the output
// channels, so that a conversion run can be followed step by step: every call
// the run makes lands in one shared event log, in order.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "testing/support/collecting_channel.h"
#include "ui/display_run.h"

namespace glyphora::testing {

using Event_Log = std::vector<std::string>;

// A grid of columns x rows whose pixels come from a function; -1 outside it.
class Fake_Picture : public Working_Picture {
 public:
  using Colour_Of = std::function<int32_t(int x, int y)>;
  Fake_Picture(int columns, int rows, Colour_Of colour)
      : columns_(columns), rows_(rows), colour_(std::move(colour)) {}

  float Width() const override { return static_cast<float>(columns_ + 2); }
  float Height() const override { return static_cast<float>(rows_ + 2); }
  int32_t Point(int x, int y) const override {
    ++point_reads;
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return -1;
    return colour_(x, y);
  }
  void Resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
  }

  mutable long point_reads = 0;

 private:
  int columns_;
  int rows_;
  Colour_Of colour_;
};

inline int32_t White(int, int) { return 0xFFFFFF; }
inline int32_t Black(int, int) { return 0; }

class Recording_Channel : public Output_Channel {
 public:
  Recording_Channel(Event_Log& log, std::string name) : log_(log), name_(std::move(name)) {}

  bool Write_Header(Text_View header) override { return Write("header", header); }
  bool Write_Line(Text_View line) override { return Write("line", line); }
  bool Finish() override {
    log_.push_back(name_ + " finish");
    if (!finish_ok) failure_ = u"ディスクがいっぱいです";
    return finish_ok;
  }
  Text Failure() const override { return failure_; }

  // Settings for a test.
  int fail_at_write = -1;  // 0 = the header, 1 = the first row ...
  bool finish_ok = true;
  Text failure_text = u"書き込めません";

 private:
  bool Write(const std::string& kind, Text_View text) {
    if (writes_++ == fail_at_write) {
      log_.push_back(name_ + " " + kind + " failed");
      failure_ = failure_text;
      return false;
    }
    log_.push_back(name_ + " " + kind + ": " + Text_To_Utf8(text));
    return true;
  }

  Event_Log& log_;
  std::string name_;
  int writes_ = 0;
  Text failure_;
};

class Recording_Host : public Run_Host {
 public:
  explicit Recording_Host(Fake_Picture grid) : picture(std::move(grid)) {}

  Text Correction_Caption() const override { return correction_caption; }
  bool Negative() const override { return negative; }
  Text Picture_File() const override { return picture_file; }
  const Working_Picture& Picture() const override { return picture; }

  bool Ask_Yes_No(Text_View question) override {
    log.push_back("ask: " + Text_To_Utf8(question));
    return answer_yes;
  }
  void Show_Message(Text_View message) override { log.push_back("message: " + Text_To_Utf8(message)); }
  std::unique_ptr<Output_Channel> Open_Notepad_Channel() override {
    log.push_back("open notepad");
    if (!notepad_opens) return nullptr;
    return Make_Channel("notepad");
  }
  Text Output_Folder() override {
    ++folder_asks;
    return output_folder ? *output_folder : Run_Host::Output_Folder();
  }
  std::unique_ptr<Output_Channel> Open_File_Channel(Text_View path, Text& why) override {
    log.push_back("open file " + Text_To_Utf8(path));
    if (!file_opens) {
      why = u"アクセスが拒否されました";
      return nullptr;
    }
    return Make_Channel("file");
  }
  void Set_Display_Button_Enabled(bool enabled) override {
    log.push_back(enabled ? "button on" : "button off");
  }
  bool Process_Pending_Events() override {
    log.push_back("events");
    return on_events ? on_events(*this) : true;
  }

  // The lines that reached a channel ("line: ..." events), as text.
  std::vector<Text> Lines() const {
    std::vector<Text> lines;
    for (const auto& event : log) {
      const auto at = event.find(" line: ");
      if (at != std::string::npos) lines.push_back(Text_From_Utf8(event.substr(at + 7)));
    }
    return lines;
  }
  // Bytes of the whole output in code page 932, CR LF after every line.
  size_t Output_Bytes() const {
    size_t total = 0;
    for (const auto& event : log) {
      for (const char* kind : {" header: ", " line: "}) {
        const auto at = event.find(kind);
        if (at != std::string::npos) {
          total += To_Cp932(Text_From_Utf8(event.substr(at + std::string(kind).size()))).size() + 2;
        }
      }
    }
    return total;
  }

  Fake_Picture picture;
  Text correction_caption = u"0";
  bool negative = false;
  Text picture_file;
  bool answer_yes = true;
  bool file_opens = true;
  bool notepad_opens = true;
  std::optional<Text> output_folder;  // nothing: the host's default
  int folder_asks = 0;
  std::function<bool(Recording_Host&)> on_events;
  std::function<void(Recording_Channel&)> configure_channel;
  Event_Log log;

 private:
  std::unique_ptr<Output_Channel> Make_Channel(const std::string& name) {
    auto channel = std::make_unique<Recording_Channel>(log, name);
    if (configure_channel) configure_channel(*channel);
    return channel;
  }
};

// The header and rows of `picture` as the row loop writes them with a
// generator at its start: what a run is expected to put out.
inline std::vector<Text> Expected_Lines(const Working_Picture& picture, const Text_Art_Settings& settings = {}) {
  Collecting_Channel channel;
  Random_Source random;
  Write_Text_Art(picture, settings, channel, random);
  return channel.lines;
}

// The same as the bytes of a text file: code page 932, CR LF after every line.
inline std::string Expected_Cp932_Bytes(const Working_Picture& picture, const Text_Art_Settings& settings = {}) {
  std::string bytes;
  for (const Text& line : Expected_Lines(picture, settings)) bytes += To_Cp932(line) + "\r\n";
  return bytes;
}

}  // namespace glyphora::testing
