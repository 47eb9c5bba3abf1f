// The Notepad channel of the conversion run, with a recording sender in place
// of the desktop: what it sends, and how a Notepad that cannot be started, a
// Notepad whose window never turns up and an unsupported system each stop the
// run at once, with one message.
#include "notepad/notepad_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "notepad/tests/notepad_run_host.h"
#include "testing/support/run_fakes.h"

namespace glyphora {
namespace {

using testing::Notepad_Run_Host;
using testing::Tiny_Picture;

struct Sent {
  Text text;
  bool line_break;
  bool start_new;
  bool operator==(const Sent&) const = default;
};

// Records every send and answers with the statuses given, the last one repeated.
class Recording_Sender {
 public:
  explicit Recording_Sender(std::vector<Notepad_Status> answers) : answers_(std::move(answers)) {}

  Notepad_Sender Sender() {
    return [this](Text_View text, bool line_break, bool start_new) {
      sent.push_back({Text(text), line_break, start_new});
      return answers_[std::min(sent.size(), answers_.size()) - 1];
    };
  }

  std::vector<Sent> sent;

 private:
  std::vector<Notepad_Status> answers_;
};

TEST(Notepad_Channel, HeaderStartsNotepadAndRowsFollowIt) {
  Recording_Sender recorder({Notepad_Status::Found});
  Notepad_Channel channel(recorder.Sender());
  EXPECT_TRUE(channel.Write_Header(u"■　文字数 3×2"));
  EXPECT_TRUE(channel.Write_Line(u"＃＃＃"));
  EXPECT_TRUE(channel.Write_Line(u""));
  EXPECT_TRUE(channel.Finish());
  EXPECT_EQ(channel.Failure(), u"");
  const std::vector<Sent> expected = {
      {u"■　文字数 3×2", true, true}, {u"＃＃＃", true, false}, {u"", true, false}};
  EXPECT_EQ(recorder.sent, expected);
}

TEST(Notepad_Channel, LinesThatFindNoEditAreaAreDroppedAndTheRunGoesOn) {
  Recording_Sender recorder({Notepad_Status::No_Edit});
  Notepad_Channel channel(recorder.Sender());
  EXPECT_TRUE(channel.Write_Header(u"h"));
  EXPECT_TRUE(channel.Write_Line(u"a"));
  EXPECT_TRUE(channel.Write_Line(u"b"));
  EXPECT_TRUE(channel.Finish());
  EXPECT_EQ(recorder.sent.size(), 3u);
}

// What would fail again on every row stops the channel the first time: the
// later lines are not sent (no further Notepad is started, no message shown
// again), and the failure is told once, or not at all when the sink has
// already shown its own message.
TEST(Notepad_Channel, AMissingWindowOrAnUnsupportedSystemStopsAtOnce) {
  const struct {
    const char* row;
    std::vector<Notepad_Status> answers;
    bool header_written;
    const char16_t* failure;
  } cases[] = {
      {"window missing at the header", {Notepad_Status::No_Window}, false,
       Notepad_Window_Missing},
      {"window missing at a row (Notepad closed meanwhile)",
       {Notepad_Status::Found, Notepad_Status::No_Window}, true, Notepad_Window_Missing},
      {"unsupported system", {Notepad_Status::Unsupported}, false, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Recording_Sender recorder(c.answers);
    Notepad_Channel channel(recorder.Sender());
    EXPECT_EQ(channel.Write_Header(u"h"), c.header_written);
    EXPECT_FALSE(channel.Write_Line(u"a"));
    const size_t tries = recorder.sent.size();
    EXPECT_EQ(tries, c.answers.size());
    EXPECT_FALSE(channel.Write_Line(u"b"));
    EXPECT_EQ(recorder.sent.size(), tries);  // not tried again
    EXPECT_FALSE(channel.Finish());
    EXPECT_EQ(channel.Failure(), c.failure);
  }
}

TEST(Notepad_Channel, AFailedStartFailsOnceAndStopsTrying) {
  const struct {
    const char* row;
    std::vector<Notepad_Status> answers;
    bool header_written;
  } cases[] = {
      {"at the header", {Notepad_Status::Start_Failed}, false},
      {"at a row (Notepad closed meanwhile)",
       {Notepad_Status::Found, Notepad_Status::Start_Failed}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Recording_Sender recorder(c.answers);
    Notepad_Channel channel(recorder.Sender());
    EXPECT_EQ(channel.Write_Header(u"h"), c.header_written);
    EXPECT_FALSE(channel.Write_Line(u"a"));
    const size_t tries = recorder.sent.size();
    EXPECT_FALSE(channel.Write_Line(u"b"));
    EXPECT_EQ(recorder.sent.size(), tries);  // not tried again
    EXPECT_FALSE(channel.Finish());
    EXPECT_EQ(channel.Failure(), u"メモ帳を起動できません。");
  }
}

TEST(Notepad_Channel, CarriesARunIntoNotepad) {
  Recording_Sender recorder({Notepad_Status::Found});
  Notepad_Run_Host host([&] { return std::make_unique<Notepad_Channel>(recorder.Sender()); });
  Random_Source random;
  Command1_Click(host, random);

  ASSERT_EQ(recorder.sent.size(), 3u);
  EXPECT_EQ(recorder.sent[0], (Sent{u"■　文字数 3×2", true, true}));
  const auto expected = testing::Expected_Lines(Tiny_Picture());
  for (size_t row = 1; row <= 2; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(recorder.sent[row], (Sent{expected[row], true, false}));
  }
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.button_enabled);
}

TEST(Notepad_Channel, ARunThatCannotReachNotepadEndsAfterOneTryWithTheButtonEnabled) {
  const struct {
    const char* row;
    Notepad_Status status;
    std::vector<Text> messages;  // what the run itself shows
  } cases[] = {
      {"window missing", Notepad_Status::No_Window, {Notepad_Window_Missing}},
      {"unsupported system (the sink has said so)", Notepad_Status::Unsupported, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Recording_Sender recorder({c.status});
    Notepad_Run_Host host([&] { return std::make_unique<Notepad_Channel>(recorder.Sender()); });
    Random_Source random;
    Command1_Click(host, random);
    EXPECT_EQ(recorder.sent.size(), 1u);  // the header alone, no row
    EXPECT_EQ(host.messages, c.messages);
    EXPECT_TRUE(host.button_enabled);
  }
}

TEST(Notepad_Channel, ARunWhoseNotepadCannotStartSaysSoOnce) {
  Recording_Sender recorder({Notepad_Status::Start_Failed});
  Notepad_Run_Host host([&] { return std::make_unique<Notepad_Channel>(recorder.Sender()); });
  Random_Source random;
  Command1_Click(host, random);
  EXPECT_EQ(recorder.sent.size(), 1u);
  EXPECT_EQ(host.messages, std::vector<Text>{u"メモ帳を起動できません。"});
  EXPECT_TRUE(host.button_enabled);
}

}  // namespace
}  // namespace glyphora
