// The formats through the front end: the plain text unchanged without
// --color, colour at each depth wherever the output goes, --color=auto only
// on a terminal that shows colour, the format from -f or from -o's name,
// --no-header in every format, and the options' mistakes as usage errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>

#include "cli/glyphora_cli.h"
#include "cli/stream_channel.h"
#include "cli/tests/picture_helpers.h"
#include "cli/tests/run_in_process.h"
#include "engine/text_art.h"

namespace glyphora::cli {
namespace {

using pictures::Byte_Input;
using testing::Glyphora;
using testing::Run_Output;
using testing::Scratch_Folder;

// One environment variable set (or unset) for a test, as it was after it.
class Environment_Variable {
 public:
  // The old value is copied into a string before Set, because the pointer from getenv may not
  // survive a change to the environment. The name is kept as a pointer only, so it must outlive
  // the object, as a literal does.
  Environment_Variable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  // A variable that was not there before is removed again, not left behind empty; the two differ
  // for a program that only asks whether it exists.
  ~Environment_Variable() { Set(old_ ? old_->c_str() : nullptr); }
  Environment_Variable(const Environment_Variable&) = delete;
  Environment_Variable& operator=(const Environment_Variable&) = delete;

 private:
  void Set(const char* value) {
    if (value) {
      ::setenv(name_, value, 1);
    } else {
      ::unsetenv(name_);
    }
  }
  const char* name_;
  // Empty if the variable was unset; a variable set to "" is held as an empty string.
  std::optional<std::string> old_;
};

// The built-in picture's art as the front end always wrote it: the engine's
// art through the stream channel.
std::string Plain_Text(int width, Encoding encoding) {
  // Goes round Run_Glyphora and its options, so the expected text does not depend on the code
  // under test there. Settings other than the width keep their defaults, which the compared runs
  // must use too.
  Byte_Input input = Byte_Input::From_Memory(engine::Builtin_Picture());
  engine::Art_Settings settings;
  settings.width = width;
  const engine::Read_Result read = engine::Text_Art::Read(input, settings);
  EXPECT_TRUE(read.art) << read.error;
  std::ostringstream out;
  Stream_Sink sink(out);
  Stream_Channel channel(sink, encoding);
  // EXPECT_TRUE above does not end the function, so read.art is tested again before it is used.
  // Finish is reached only if the writing succeeded.
  EXPECT_TRUE(read.art && read.art->Write(channel) && channel.Finish());
  return out.str();
}

// Covers colour codes and the reset alike: ESC, a bracket, digits and semicolons, then m.
const std::regex Any_Escape("\x1b\\[[0-9;]*m");

// Works on code page 932 as well as UTF-8, because the ESC byte is not part of any multi-byte
// character in either, so no kanji is cut.
std::string Without_Escapes(const std::string& bytes) { return std::regex_replace(bytes, Any_Escape, ""); }

// Every escape sequence in `bytes`.
std::vector<std::string> Escapes(const std::string& bytes) {
  std::vector<std::string> found;
  for (auto match = std::sregex_iterator(bytes.begin(), bytes.end(), Any_Escape); match != std::sregex_iterator();
       ++match) {
    // str() copies the match, so the result does not depend on `bytes` after the return.
    found.push_back(match->str());
  }
  return found;
}

// Needs a CR LF in the text. The two bytes of the line end are skipped, so the result starts at
// the first row.
std::string After_First_Line(const std::string& text) { return text.substr(text.find("\r\n") + 2); }

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  // The brackets keep arguments apart and make an empty one visible: -w and 30 give "[-w][30]".
  for (const auto& a : args) text += "[" + a + "]";
  return text;
}

// Standard output on a terminal, for --color=auto and the refusal of a PNG.
class Terminal_Sink : public Byte_Sink {
 public:
  bool Write(std::string_view bytes) override {
    shown += bytes;
    return true;
  }
  bool Flush() override { return true; }
  std::optional<int> Terminal_Columns() const override { return 80; }
  bool Is_Terminal() const override { return true; }
  std::string shown;
};

// Only standard output is a terminal here; errors go to a plain stream. The input is empty, and
// without a picture argument the built-in one is drawn.
Run_Output On_Terminal(const std::vector<std::string>& args) {
  Byte_Input in = Byte_Input::From_Memory({});
  Terminal_Sink out;
  std::ostringstream err_stream;
  Stream_Sink err(err_stream);
  const int code = Run_Glyphora(args, in, out, err);
  return {code, out.shown, err_stream.str()};
}

TEST(Output_Formats, PlainTextUnchangedWithoutColour) {
  // Whatever the environment says, off a terminal auto gives the plain text.
  const Environment_Variable colorterm("COLORTERM", "truecolor");
  // These objects need names: an unnamed one would be destroyed at the end of its own line and put
  // the old value back before any run.
  const Environment_Variable term("TERM", "xterm-256color");
  // Unset, so that the plain text cannot be put down to NO_COLOR; the environment offers full
  // colour and only the missing terminal holds it back.
  const Environment_Variable no_color("NO_COLOR", nullptr);
  const std::string utf8 = Plain_Text(30, Encoding::Utf8);
  const std::string cp932 = Plain_Text(30, Encoding::Cp932);
  const struct {
    std::vector<std::string> args;
    const std::string& expected;
  } cases[] = {
      {{"-w", "30"}, utf8},
      {{"-w", "30", "--color=none"}, utf8},
      {{"-w", "30", "--color"}, utf8},
      {{"-w", "30", "--color=auto", "-f", "text"}, utf8},
      {{"-w", "30", "--encoding", "cp932"}, cp932},
      {{"-w", "30", "--encoding", "cp932", "--color"}, cp932},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const Run_Output run = Glyphora(c.args);
    EXPECT_EQ(run.exit_code, Exit_Ok) << run.err;
    EXPECT_EQ(run.out, c.expected);
  }
}

TEST(Output_Formats, EachDepthColoursWhereverTheOutputGoes) {
  const Environment_Variable no_color("NO_COLOR", "1");  // auto's rule only
  Scratch_Folder folder;
  // These are the usual foreground codes: 30 to 37 and 90 to 97 for the sixteen colours, 38;5;n
  // for one of 256, and 38;2;r;g;b for full colour.
  const struct {
    const char* depth;
    const char* escape;  // every escape sequence but the reset
  } cases[] = {
      {"16", "\x1b\\[(3|9)[0-7]m"},
      {"256", "\x1b\\[38;5;[0-9]+m"},
      {"full", "\x1b\\[38;2;[0-9]+;[0-9]+;[0-9]+m"},
  };
  for (const Encoding encoding : {Encoding::Utf8, Encoding::Cp932}) {
    const std::string plain = Plain_Text(30, encoding);
    const std::string encoding_name = encoding == Encoding::Cp932 ? "cp932" : "utf-8";
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.depth) + " " + encoding_name);
      const std::vector<std::string> args = {"-w", "30", "--encoding", encoding_name,
                                             std::string("--color=") + c.depth};
      const Run_Output run = Glyphora(args);
      EXPECT_EQ(run.exit_code, Exit_Ok) << run.err;
      // Colour may only add escape sequences: with them taken out, each character and line end
      // must be where the plain text has it.
      EXPECT_EQ(Without_Escapes(run.out), plain);
      // The header line is uncoloured; every row ends in a reset before CR LF.
      EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")), plain.substr(0, plain.find("\r\n")));
      const std::string rows = After_First_Line(run.out);
      size_t line_ends = 0;
      for (size_t at = rows.find("\r\n"); at != std::string::npos; at = rows.find("\r\n", at + 2)) {
        ++line_ends;
        // The reset is four bytes long, ESC [ 0 m, and must touch the CR LF, so that no colour
        // runs on into the next line.
        EXPECT_EQ(rows.substr(at - 4, 4), "\x1b[0m");
      }
      // Thirty characters of the built-in picture make 28 rows, the header being cut off already.
      EXPECT_EQ(line_ends, 28u);
      const std::regex escape(c.escape);
      size_t colours = 0;
      for (const std::string& found : Escapes(run.out)) {
        if (found == "\x1b[0m") continue;
        ++colours;
        // The failure message leaves out the ESC byte, so that the sequence is printed and does
        // not colour the test's own log.
        EXPECT_TRUE(std::regex_match(found, escape)) << found.substr(1);
      }
      // Every row ends in a reset, so each needs at least one colour of its own. The bound is
      // loose to allow neighbours to share a code.
      EXPECT_GE(colours, 28u);

      // The same into a file.
      const std::string file = folder.Path("art.txt");
      std::vector<std::string> to_file = args;
      to_file.insert(to_file.end(), {"-o", file});
      // A depth named outright holds for a file too, unlike auto, which the next test finds plain
      // there.
      EXPECT_EQ(Glyphora(to_file).exit_code, Exit_Ok);
      const testing::Bytes written = testing::Read_File(file);
      EXPECT_EQ(std::string(written.begin(), written.end()), run.out);
    }
  }
}

TEST(Output_Formats, AutoColoursOnlyATerminalThatShowsColour) {
  // NO_COLOR wins over the rest unless it is empty, which counts as unset. Then COLORTERM with
  // truecolor or 24bit gives full colour, and a TERM with 256color gives 256. With neither, even
  // with TERM unset, there is still colour, and "\x1b[" asks only for some escape.
  const struct {
    const char* no_color;
    const char* colorterm;
    const char* term;
    const char* first_escape;  // nullptr: the plain text
  } cases[] = {
      {nullptr, "truecolor", "xterm-256color", "\x1b[38;2;"},
      {"", "24bit", "xterm", "\x1b[38;2;"},
      {nullptr, nullptr, "xterm-256color", "\x1b[38;5;"},
      {nullptr, nullptr, "xterm", "\x1b["},
      {nullptr, nullptr, nullptr, "\x1b["},
      {"1", "truecolor", "xterm-256color", nullptr},
  };
  const std::string plain = Plain_Text(30, Encoding::Utf8);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("NO_COLOR=") + (c.no_color ? c.no_color : "(unset)") +
                 " COLORTERM=" + (c.colorterm ? c.colorterm : "(unset)") + " TERM=" + (c.term ? c.term : "(unset)"));
    const Environment_Variable no_color("NO_COLOR", c.no_color);
    const Environment_Variable colorterm("COLORTERM", c.colorterm);
    const Environment_Variable term("TERM", c.term);
    const Run_Output run = On_Terminal({"-w", "30", "--color"});
    EXPECT_EQ(run.exit_code, Exit_Ok) << run.err;
    EXPECT_EQ(Without_Escapes(run.out), plain);
    // The header has no colour, so the first escape is looked for at the start of the first row.
    const std::string first_row = After_First_Line(run.out);
    if (c.first_escape) {
      EXPECT_EQ(first_row.rfind(c.first_escape, 0), 0u) << first_row.substr(1, 20);
    } else {
      EXPECT_EQ(run.out, plain);
    }
    // -o's file is not the terminal: auto leaves it plain.
    Scratch_Folder folder;
    // The same environment and the same terminal, so only the -o file can account for the missing
    // colour.
    EXPECT_EQ(On_Terminal({"-w", "30", "--color", "-o", folder.Path("a.txt")}).exit_code, Exit_Ok);
    const testing::Bytes written = testing::Read_File(folder.Path("a.txt"));
    EXPECT_EQ(std::string(written.begin(), written.end()), plain);
  }
}

// What kind of file `bytes` are, by their first bytes.
std::string Kind_Of(const std::string& bytes) {
  // Each test looks at the start of the bytes alone; a match further in does not count.
  if (bytes.rfind("<!DOCTYPE html>\n", 0) == 0) return "html";
  if (bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0) == 0) return "svg";
  if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return "png";
  // Knows a text by its header's square, so a text written with --no-header would come out as
  // "unknown".
  if (bytes.rfind("■", 0) == 0) return "text";
  return "unknown";
}

TEST(Output_Formats, FormatFromTheOptionOrTheFilesName) {
  Scratch_Folder folder;
  // Endings count in any mix of capitals, as x.HTML and x.Svg show, and -f wins over the name:
  // y.html holds text and y.txt holds SVG.
  const struct {
    std::vector<std::string> args;
    const char* file;  // nullptr: standard output
    const char* kind;
  } cases[] = {
      {{"-o", folder.Path("x.HTML")}, "x.HTML", "html"},
      {{"-o", folder.Path("x.htm")}, "x.htm", "html"},
      {{"-o", folder.Path("x.Svg")}, "x.Svg", "svg"},
      {{"-o", folder.Path("x.png")}, "x.png", "png"},
      {{"-o", folder.Path("x.txt")}, "x.txt", "text"},
      {{"-f", "text", "-o", folder.Path("y.html")}, "y.html", "text"},
      {{"-f", "svg", "-o", folder.Path("y.txt")}, "y.txt", "svg"},
      {{"-f", "html"}, nullptr, "html"},
      {{"-f", "svg"}, nullptr, "svg"},
      {{"-f", "png"}, nullptr, "png"},  // into a pipe or a file: the user asked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    std::vector<std::string> args = {"-w", "20"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Run_Output run = Glyphora(args);
    EXPECT_EQ(run.exit_code, Exit_Ok) << run.err;
    if (c.file) {
      EXPECT_EQ(run.out, "");
      const testing::Bytes written = testing::Read_File(folder.Path(c.file));
      EXPECT_EQ(Kind_Of(std::string(written.begin(), written.end())), c.kind);
    } else {
      EXPECT_EQ(Kind_Of(run.out), c.kind);
    }
  }
}

TEST(Output_Formats, APngIsNotWrittenToATerminal) {
  const Run_Output run = On_Terminal({"-f", "png"});
  // A failure and not a usage mistake: the same arguments work when the output goes elsewhere.
  EXPECT_EQ(run.exit_code, Exit_Failed);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "glyphora: standard output: is a terminal; a PNG picture is not written there (give -o FILE)\n");
  // HTML and SVG are text: shown on the terminal as asked.
  EXPECT_EQ(Kind_Of(On_Terminal({"-f", "html"}).out), "html");
  // A file named with -o is no terminal.
  Scratch_Folder folder;
  EXPECT_EQ(On_Terminal({"-f", "png", "-o", folder.Path("a.png")}).exit_code, Exit_Ok);
}

// The rows of the plain text without the header, "\n" between them.
std::string Rows_Joined_By_Newline(const std::string& plain) {
  // HTML puts "\n" between rows and none after the last, so the CR LFs are shortened and the final
  // one is dropped. There must be at least one row.
  std::string rows = std::regex_replace(After_First_Line(plain), std::regex("\r\n"), "\n");
  return rows.substr(0, rows.size() - 1);
}

// Returns what lies between the first `open` and the next `close`: for "<b>hi</b>" the tags are at
// 0 and 5, and 5 - 0 - 3 leaves the two letters.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  const size_t start = text.find(open);
  // A missing tag gives a text that says so, which no expected value equals, so the failure
  // explains itself.
  if (start == std::string::npos) return "(no " + open + ")";
  return text.substr(start + open.size(), text.find(close, start) - start - open.size());
}

// The height of a PNG, from its header chunk.
uint32_t Png_Height(const std::string& png) {
  // Eight bytes of signature, four of length, four of type and four of width come before the
  // height, which fills bytes 20 to 23. A shorter input gives 0, which fails the comparisons made
  // with it.
  if (png.size() < 24) return 0;
  uint32_t height = 0;
  // The highest byte comes first: 00 00 01 04 gives 260. Without the cast to an unsigned byte,
  // 0x80 and above could turn negative and spoil the bits already gathered.
  for (size_t at = 20; at < 24; ++at) height = height << 8 | static_cast<uint8_t>(png[at]);
  return height;
}

TEST(Output_Formats, NoHeaderInEveryFormat) {
  const std::string plain = Plain_Text(24, Encoding::Utf8);
  const std::string header = Text_To_Utf8(Text_From_Utf8(plain.substr(0, plain.find("\r\n"))));
  EXPECT_EQ(Glyphora({"-w", "24", "--no-header"}).out, After_First_Line(plain));
  EXPECT_EQ(Without_Escapes(Glyphora({"-w", "24", "--no-header", "--color=256"}).out), After_First_Line(plain));

  const std::string html = Glyphora({"-w", "24", "-f", "html", "--no-header"}).out;
  EXPECT_EQ(Between(html, "<pre>", "</pre>"), Rows_Joined_By_Newline(plain));
  // --no-header takes the line out of the art only; the page's title still carries it.
  EXPECT_EQ(Between(html, "<title>", "</title>"), header);
  EXPECT_EQ(Between(Glyphora({"-w", "24", "-f", "html"}).out, "<pre>", "</pre>"),
            header + "\n" + Rows_Joined_By_Newline(plain));

  const std::string svg = Glyphora({"-w", "24", "-f", "svg", "--no-header"}).out;
  EXPECT_EQ(svg.find("<text x=\"0\" "), std::string::npos) << "the header's <text>";
  // Cells are 16 units a side: 24 characters give a width of 384 and 22 rows a height of 352, with
  // no room left for a header.
  EXPECT_NE(svg.find("width=\"384\" height=\"" + std::to_string(22 * 16) + "\""), std::string::npos);
  EXPECT_NE(Glyphora({"-w", "24", "-f", "svg"}).out.find("<text x=\"0\" y=\"14\" xml:space=\"preserve\">" + header),
            std::string::npos);

  const uint32_t with_header = Png_Height(Glyphora({"-w", "24", "-f", "png", "--cell", "10"}).out);
  const uint32_t without = Png_Height(Glyphora({"-w", "24", "-f", "png", "--cell", "10", "--no-header"}).out);
  EXPECT_GT(with_header, without);
  // The rows alone need 22 x 10 pixels. Only a lower bound is set, so the picture may have a
  // margin.
  EXPECT_GE(without, 22u * 10);
}

TEST(Output_Formats, HtmlSvgAndPngAreBlackOnWhiteWithoutColour) {
  const struct {
    std::vector<std::string> args;
    bool coloured;
  } cases[] = {
      {{"-f", "html"}, false},
      {{"-f", "html", "--color=none"}, false},
      {{"-f", "html", "--color"}, true},  // an HTML file can show colour, wherever it goes
      {{"-f", "html", "--color=16"}, true},
      {{"-f", "svg"}, false},
      {{"-f", "svg", "--color=none"}, false},
      {{"-f", "svg", "--color=full"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    std::vector<std::string> args = {"-w", "20"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string out = Glyphora(args).out;
    // HTML colours with span and SVG with tspan, so looking for both lets one check serve both
    // formats.
    const bool spans =
        out.find("<span style=\"color:#") != std::string::npos || out.find("<tspan fill=\"#") != std::string::npos;
    EXPECT_EQ(spans, c.coloured);
  }
}

TEST(Output_Formats, MistakesAreUsageErrors) {
  Scratch_Folder folder;
  const std::vector<std::string> cases[] = {
      {"--color=rainbow"},
      {"--color="},
      {"-f", "jpeg"},
      {"--format"},
      {"-f", "png", "--cell", "100"},
      {"-f", "png", "--cell", "seven"},
      {"--cell", "20"},
      {"--encoding", "cp932", "-f", "svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c));
    std::vector<std::string> args = c;
    // The name has no ending, so it does not choose a format, and the folder must stay empty
    // because the mistake is found before any writing. After the bare --format, "-o" is the next
    // argument.
    args.insert(args.end(), {"-o", folder.Path("out")});
    const Run_Output run = Glyphora(args);
    EXPECT_EQ(run.exit_code, Exit_Usage);
    EXPECT_EQ(run.out, "");
    // Messages use the option's long name, so a mistake with -f is also reported with two dashes.
    EXPECT_EQ(run.err.rfind("glyphora: --", 0), 0u) << run.err;
    EXPECT_TRUE(folder.Entries().empty());
  }
}

TEST(Output_Formats, AnOldFileIsReplacedWhole) {
  Scratch_Folder folder;
  const std::string file = folder.Path("art.svg");
  // The filler is long, so that anything left of the old file would show up in the comparison.
  testing::Write_File(file, testing::Bytes(100000, 'x'));
  EXPECT_EQ(Glyphora({"-w", "20", "-o", file}).exit_code, Exit_Ok);
  const testing::Bytes written = testing::Read_File(file);
  // Runs with the same settings give the same art, so the file can be checked against a second run
  // that writes SVG to standard output.
  EXPECT_EQ(std::string(written.begin(), written.end()), Glyphora({"-w", "20", "-f", "svg"}).out);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"art.svg"});
}

}  // namespace
}  // namespace glyphora::cli
