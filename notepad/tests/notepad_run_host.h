// The run's window side, as far as a run through the Notepad channel needs it:
// a tiny picture of 3 x 2 characters and a host that opens the channel it is
// given and records what it shows and how it leaves the display button.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/display_run.h"

namespace glyphora::testing {

class Tiny_Picture : public Working_Picture {
 public:
  float Width() const override { return 5; }   // 3 columns
  float Height() const override { return 4; }  // 2 rows
  int32_t Point(int x, int y) const override { return (x + y) % 2 ? 0x000000 : 0xFFFFFF; }
};

class Notepad_Run_Host : public Run_Host {
 public:
  using Channel_Opener = std::function<std::unique_ptr<Output_Channel>()>;
  explicit Notepad_Run_Host(Channel_Opener open_channel) : open_channel_(std::move(open_channel)) {}

  Text Correction_Caption() const override { return u"0"; }
  bool Negative() const override { return false; }
  Text Picture_File() const override { return u""; }
  const Working_Picture& Picture() const override { return picture_; }
  bool Ask_Yes_No(Text_View) override { return false; }
  void Show_Message(Text_View message) override { messages.emplace_back(message); }
  std::unique_ptr<Output_Channel> Open_Notepad_Channel() override { return open_channel_(); }
  std::unique_ptr<Output_Channel> Open_File_Channel(Text_View, Text&) override { return nullptr; }
  void Set_Display_Button_Enabled(bool enabled) override { button_enabled = enabled; }
  bool Process_Pending_Events() override { return true; }

  std::vector<Text> messages;
  bool button_enabled = true;

 private:
  Tiny_Picture picture_;
  Channel_Opener open_channel_;
};

}  // namespace glyphora::testing
