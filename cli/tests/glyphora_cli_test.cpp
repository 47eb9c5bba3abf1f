// The front end run as a function over streams: the exact bytes it writes, its
// messages and exit codes, and what -o leaves on disk.
#include "cli/glyphora_cli.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/tests/picture_helpers.h"
#include "pictures/picture_decode.h"
#include "cli/tests/run_in_process.h"

namespace glyphora::cli {
namespace {

using pictures::Byte_Input;
using pictures::Rgb;
using testing::Bytes;
using testing::Glyphora;
using testing::Run_Output;
using testing::Scratch_Folder;

// Serves both to feed a picture to standard input and to compare a file with expected text. The
// range constructor keeps zero bytes, which a BMP is full of.
std::string As_String(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// 4 x 1: white, black, grey 128, red. At 20 characters: 5 rows of 7 white,
// 7 black and 6 grey characters; the last column (red) never shows.
Bytes Small_Bmp() {
  testing::Bmp_Layout layout{.width = 4, .height = 1, .bits = 24};
  layout.pixel = [](int x, int) {
    // Indexed by x from left to right; y is ignored because the picture is one row high.
    const int32_t colours[] = {Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(128, 128, 128), Rgb(255, 0, 0)};
    return static_cast<uint32_t>(colours[x]);
  };
  return testing::Make_Bmp(layout);
}

// Worked out independently from the palette and the generator's formula.
const std::string Small_Utf8 =
    "■　文字数 20×5\r\n"
    "　　　　　　　靏靏醴霻靃靏靏杵此郊何号杵\r\n"
    "　　　　　　　醴靃靃靏靏醴靏号玩形此玩狂\r\n"
    "　　　　　　　靏靃霻靃靃靃靏此糾忌恰恰卦\r\n"
    "　　　　　　　醴霻靃靏靃靏靃忌号卦卦糾何\r\n"
    "　　　　　　　靃醴醴醴靃靃靃忌何玩此何杵\r\n";

// -n -c 5 --seed 12345, in code page 932: white is level 35, black 0, grey 15.
const std::string Small_Cp932_Hex =
    "81a1814095b68e9a9094203230817e35814096be937895e290b320358140836c834b8365834283758e7792e8" "0d0a"
    "9f7d89809dae9e448a749aa189808140814081408140814081408140937e908596d888c88cfb88c8" "0d0a"
    "898089928a7495e38acd8acd9aa1814081408140814081408140814091bf8bd2937e8d7392d293e1" "0d0a"
    "8956968289929add89929add95e3814081408140814081408140814088c895fb8cfb969c8d9e8b8d" "0d0a"
    "968295e38a74e14f97ed89809a9781408140814081408140814081408cfb8cfb88c8969c969c8d9e" "0d0a"
    "8a7495e3919f89569dae9add8980814081408140814081408140814093e18d9e8cfb8d9e8e8596d8" "0d0a";

// Turns each pair of digits into a byte: "81a1" gives 0x81 and 0xA1. An odd digit at the end is
// dropped, and stoi throws where a pair does not start with a hex digit.
std::string From_Hex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

TEST(Run_Glyphora, ExactBytesInUtf8) {
  // No --seed is given, so the expected text depends on the default seed as well as on the
  // palette; changing either means working out Small_Utf8 again.
  const Run_Output run = Glyphora({"-w", "20", "-"}, As_String(Small_Bmp()));
  EXPECT_EQ(run.exit_code, Exit_Ok);
  EXPECT_EQ(run.out, Small_Utf8);
  EXPECT_EQ(run.err, "");
}

TEST(Run_Glyphora, ExactBytesInCodePage932) {
  const Run_Output run = Glyphora({"-w", "20", "-n", "-c", "5", "--seed", "12345", "--encoding", "cp932", "-"},
                           As_String(Small_Bmp()));
  EXPECT_EQ(run.exit_code, Exit_Ok);
  // Compared as raw bytes, so the encoding of the header, the characters and the line ends is
  // checked together with the choice of characters.
  EXPECT_EQ(run.out, From_Hex(Small_Cp932_Hex));
}

TEST(Run_Glyphora, HeaderNamesThePictureAsGiven) {
  Scratch_Folder folder;
  // A name outside ASCII, to see it pass from the command line through the file system into the
  // header unharmed.
  const std::string path = folder.Path("ねこ.bmp");
  testing::Write_File(path, Small_Bmp());
  // The -5 after -c is taken as its value although it starts with a hyphen.
  const Run_Output run = Glyphora({"-w", "20", "-c", "-5", "-n", path});
  ASSERT_EQ(run.exit_code, Exit_Ok) << run.err;
  // The header carries the whole path, not just the file's name, and no space stands between the
  // mark and the path.
  EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")), "■" + path + "　文字数 20×5　明度補正-5　ネガティブ指定");
}

TEST(Run_Glyphora, BuiltInSample) {
  const Run_Output run = Glyphora({});
  ASSERT_EQ(run.exit_code, Exit_Ok) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("\r\n") + 2), "■　文字数 60×56\r\n");
  size_t lines = 0;
  // Counts line ends, going on 2 bytes past each one found. The last row ends in CRLF too, so the
  // count equals the number of lines: the header and 56 rows.
  for (size_t at = run.out.find("\r\n"); at != std::string::npos; at = run.out.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 57u);
  // 56 rows of 60 characters, three UTF-8 bytes each, and the header.
  EXPECT_EQ(run.out.size(), run.out.find("\r\n") + 2 + 56 * (60 * 3 + 2));
  EXPECT_EQ(Glyphora({}).out, run.out) << "every run starts the generator afresh";
  // Shows that the seed reaches the generator; without this the equality above would also hold for
  // art that used no random choice.
  EXPECT_NE(Glyphora({"--seed", "1"}).out, run.out);
  const Run_Output wide = Glyphora({"-w", "160"});
  EXPECT_EQ(wide.out.substr(0, wide.out.find("\r\n")), "■　文字数 160×149");
}

TEST(Run_Glyphora, HelpAndVersion) {
  const Run_Output version = Glyphora({"--version"});
  EXPECT_EQ(version.exit_code, Exit_Ok);
  EXPECT_EQ(version.out, "glyphora 1.2.0\n");
  const Run_Output help = Glyphora({"-h"});
  EXPECT_EQ(help.exit_code, Exit_Ok);
  // rfind with position 0 matches at the very start or not at all. This fixes the first line of
  // the help and leaves the list of options free to change.
  EXPECT_EQ(help.out.rfind("Usage: glyphora [options] [PICTURE...]\n", 0), 0u);
  EXPECT_EQ(help.err, "");
}

// A phone's photograph: stored sideways, with an Exif block that says how to
// show it. Its art is that of the picture shown upright, in every mode, and
// with --no-rotate that of the pixels as stored.
TEST(Run_Glyphora, PhotographsAreShownAsTheirExifBlockSays) {
  // Wider than high, so a quarter turn changes the size of the grid as well as its contents.
  pictures::Picture stored(50, 30);
  for (int y = 0; y < stored.height; ++y) {
    for (int x = 0; x < stored.width; ++x) {
      // One bright corner of 12 x 10 on an uneven ramp leaves the picture without symmetry, so
      // every turn looks different. The ramp ends at 20 + 49 * 3 + 29 = 196, below the corner's
      // 250, and 200 - level / 2 is at least 75, so the unsigned subtraction cannot wrap.
      const unsigned level = x < 12 && y < 10 ? 250u : static_cast<unsigned>(20 + x * 3 + y);
      stored.Set(x, y, Rgb(level, 200 - level / 2, level / 3));
    }
  }
  const Bytes jpeg = testing::Make_Jpeg(stored);
  // The expected art is made from the JPEG as decoded, not from the stored picture, so that JPEG's
  // loss is the same on both sides and the texts can be compared exactly.
  const pictures::Picture decoded = pictures::Decode_Jpeg(jpeg).picture;
  // A BMP carries no Exif block, so the front end draws these pixels as they lie.
  const auto bmp_of = [](const pictures::Picture& picture) {
    return testing::Make_Bmp({.width = picture.width, .height = picture.height, .bits = 24,
                              .pixel = [&](int x, int y) { return static_cast<uint32_t>(picture.At(x, y)); }});
  };
  const std::vector<std::vector<std::string>> modes = {
      {"-w", "20"}, {"-w", "20", "--fine"}, {"-w", "20", "--color=full"}, {"-w", "20", "--fine", "--color=full"}};
  // In Exif, 3 is a half turn, and 6 and 8 are quarter turns clockwise and anticlockwise to bring
  // the picture upright.
  for (const int orientation : {3, 6, 8}) {
    // The block is put into the same JPEG, so the compressed pixels are identical for every
    // orientation.
    const Bytes oriented = testing::With_App1(jpeg, testing::Exif_Payload(orientation));
    // Each set is copied, as the loop body adds to it.
    for (std::vector<std::string> args : modes) {
      SCOPED_TRACE(std::to_string(orientation) + " " + args.back());
      args.push_back("-");
      const Run_Output upright = Glyphora(args, oriented);
      EXPECT_EQ(upright.exit_code, Exit_Ok) << upright.err;
      EXPECT_EQ(upright.out, Glyphora(args, bmp_of(testing::Shown_Upright(decoded, orientation))).out);
      // Guards the check above: if turning made no difference to the art, ignoring the orientation
      // would pass too.
      EXPECT_NE(upright.out, Glyphora(args, bmp_of(decoded)).out);
      // Goes in front because the arguments already end with the picture; the rest of the command
      // stays the same.
      args.insert(args.begin(), "--no-rotate");
      EXPECT_EQ(Glyphora(args, oriented).out, Glyphora(args, bmp_of(decoded)).out);
    }
  }
  const std::string header = Glyphora({"-w", "20", "-"}, testing::With_App1(jpeg, testing::Exif_Payload(6))).out;
  // Orientation 6 shows the 50 x 30 picture as 30 x 50: 20 * 50 / 30 = 33.3, so 33 rows. As stored
  // it would have 20 * 30 / 50 = 12.
  EXPECT_EQ(header.substr(0, header.find("\r\n")), "■　文字数 20×33");
}

TEST(Run_Glyphora, UsageMistakesExitWithTwo) {
  // A width that is too small, an option that does not exist, and standard input named twice among
  // the pictures.
  for (const auto& args : std::vector<std::vector<std::string>>{{"-w", "10"}, {"--bogus"}, {"-", "a", "-"}}) {
    const Run_Output run = Glyphora(args);
    EXPECT_EQ(run.exit_code, Exit_Usage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("glyphora: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("Try 'glyphora --help'"), std::string::npos) << run.err;
  }
}

TEST(Run_Glyphora, UnreadablePicturesExitWithOne) {
  Scratch_Folder folder;
  testing::Write_File(folder.Path("text.bmp"), Bytes{'h', 'i'});
  Bytes rle = Small_Bmp();
  // Byte 30 is the low byte of the compression field: 14 bytes of file header and 16 into the
  // information header. The rest of the file stays valid, so this field alone causes the refusal.
  rle[30] = 1;  // run-length codes, which 24-bit files cannot have
  testing::Write_File(folder.Path("rle.bmp"), rle);
  // The input matters for the "-" case alone; the others name a path. folder.Path("") is the
  // scratch folder itself.
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string err;
  } cases[] = {
      {{folder.Path("missing.bmp")}, "", "glyphora: " + folder.Path("missing.bmp") + ": No such file or directory\n"},
      {{folder.Path("")}, "", "glyphora: " + folder.Path("") + ": is a folder, not a picture\n"},
      {{folder.Path("text.bmp")}, "",
       "glyphora: " + folder.Path("text.bmp") + ": not a BMP, GIF, JPEG, PNG or WebP picture\n"},
      {{folder.Path("rle.bmp")}, "", "glyphora: " + folder.Path("rle.bmp") +
                                         ": run-length compression in a BMP of 24 bits per pixel\n"},
      {{"-"}, "", "glyphora: standard input: the file is empty\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Run_Output run = Glyphora(c.args, c.input);
    EXPECT_EQ(run.exit_code, Exit_Failed);
    EXPECT_EQ(run.out, "");
    // The whole message is compared, so the name before the reason is checked as well: the path as
    // given, or "standard input".
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(Run_Glyphora, OutputFileAppearsWhole) {
  Scratch_Folder folder;
  const std::string picture = folder.Path("in.bmp");
  testing::Write_File(picture, Small_Bmp());
  const std::string target = folder.Path("out.txt");

  // A new file, then an existing one replaced.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const Run_Output run = Glyphora({"-w", "20", "-o", target, "-"}, As_String(Small_Bmp()));
    ASSERT_EQ(run.exit_code, Exit_Ok) << run.err;
    // With -o the text goes to the file and nothing to standard output.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(As_String(testing::Read_File(target)), Small_Utf8);
    // The exact list shows that no temporary file is left beside the target, both when it is new
    // and when it is replaced.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.bmp", "out.txt"}));
  }
}

TEST(Run_Glyphora, FailedOutputLeavesNothingBehind) {
  Scratch_Folder folder;
  const std::string target = folder.Path("out.txt");
  // Contents that each failed run below must leave as they are, including the runs that write
  // elsewhere.
  testing::Write_File(target, Bytes{'k', 'e', 'e', 'p'});
  std::filesystem::create_directory(folder.Path("sub"));
  // The link's target is relative, so it is resolved from the scratch folder in which the link
  // lies.
  std::filesystem::create_directory_symlink("sub", folder.Path("link"));
  // The first case fails while reading the picture, the others because of the output path; both
  // kinds must leave the folder unchanged.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    const char* err_part;
  } cases[] = {
      {"picture unreadable", {"-o", target, "-"}, "junk", "standard input: not a BMP"},
      {"folder missing", {"-o", folder.Path("none/out.txt"), "-"}, As_String(Small_Bmp()), "No such file or directory"},
      {"target is a folder", {"-o", folder.Path("sub"), "-"}, As_String(Small_Bmp()), "sub: Is a directory"},
      {"target is a link to a folder", {"-o", folder.Path("link"), "-"}, As_String(Small_Bmp()), "link: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Run_Output run = Glyphora(c.args, c.input);
    EXPECT_EQ(run.exit_code, Exit_Failed);
    EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
    EXPECT_EQ(As_String(testing::Read_File(target)), "keep");
    // The list must match exactly, so a temporary file left by a failed run would show. It also
    // proves that the folder and the link were not removed.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"link", "out.txt", "sub"}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link")));
  }
}

// A link is followed and stays a link; a named pipe (or a device such as
// /dev/null) is written as it is, not replaced by a file.
TEST(Run_Glyphora, OutputThroughALinkOrIntoAPipe) {
  Scratch_Folder folder;
  testing::Write_File(folder.Path("old.txt"), Bytes{'o', 'l', 'd'});
  std::filesystem::create_symlink("old.txt", folder.Path("link.txt"));
  // new.txt does not exist yet: writing through this link has to create it, not put a file in the
  // link's place.
  std::filesystem::create_symlink("new.txt", folder.Path("dangling.txt"));
  for (const char* name : {"link.txt", "dangling.txt"}) {
    SCOPED_TRACE(name);
    const Run_Output run = Glyphora({"-w", "20", "-o", folder.Path(name), "-"}, As_String(Small_Bmp()));
    ASSERT_EQ(run.exit_code, Exit_Ok) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path(name)));
    // Reading follows the link too, so this checks the file it points to.
    EXPECT_EQ(As_String(testing::Read_File(folder.Path(name))), Small_Utf8);
  }
  // new.txt is the one addition to the three entries made above.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"dangling.txt", "link.txt", "new.txt", "old.txt"}));

  // The pipe is held open here for reading first, so that writing to it
  // never waits; the text (well within the pipe's buffer) is read afterwards.
  const std::string pipe = folder.Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // On Linux, opening a pipe for both reading and writing does not wait for another end.
  // O_NONBLOCK is for the read loop below.
  const int held = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(held, 0);
  const Run_Output run = Glyphora({"-w", "20", "-o", pipe, "-"}, As_String(Small_Bmp()));
  EXPECT_EQ(run.exit_code, Exit_Ok) << run.err;
  std::string received;
  char chunk[4096];
  // This descriptor can also write, so the pipe never reports its end. Once it is empty, the
  // non-blocking read returns -1 and ends the loop; a blocking one would wait for ever.
  for (ssize_t got; (got = ::read(held, chunk, sizeof chunk)) > 0;) received.append(chunk, static_cast<size_t>(got));
  ::close(held);
  EXPECT_EQ(received, Small_Utf8);
  // A program that wrote a new file and renamed it over the target would have turned the pipe into
  // a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST(Run_Glyphora, OutputOverThePictureIsRefused) {
  Scratch_Folder folder;
  const std::string picture = folder.Path("in.bmp");
  testing::Write_File(picture, Small_Bmp());
  // The same file spelt differently, so comparing the two paths as text would not find the clash.
  const std::string same_by_another_path = folder.Path("./in.bmp");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-o", picture, picture}, {"--fine", "-o", same_by_another_path, picture}}) {
    SCOPED_TRACE(args[0] + " " + args[2]);
    const Run_Output run = Glyphora(args, "");
    EXPECT_EQ(run.exit_code, Exit_Failed);
    // The picture comes last and the value of -o just before it, so size - 2 picks the output path
    // in both cases: index 1 of three arguments, index 2 of four. The message names the output as
    // it was typed.
    EXPECT_EQ(run.err, "glyphora: " + args[args.size() - 2] + ": is the picture itself; the text would take its place\n");
    // Small_Bmp builds the same bytes at each call, so a fresh one serves as the expected
    // contents.
    EXPECT_EQ(testing::Read_File(picture), Small_Bmp());
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"in.bmp"}));
  }
}

TEST(Run_Glyphora, AbsurdSizeIsRefusedNamingTheFile) {
  Scratch_Folder folder;
  Bytes huge = Small_Bmp();
  // Bytes 18 to 21 hold the width and 22 to 25 the height. 0x7F in all four gives 0x7F7F7F7F,
  // still positive as a signed number; the product of the sides, about 4.6e18, is far beyond 32
  // bits.
  for (size_t i = 0; i < 4; ++i) huge[18 + i] = huge[22 + i] = 0x7F;  // 2139062143 a side
  const std::string picture = folder.Path("huge.bmp");
  testing::Write_File(picture, huge);
  const std::string target = folder.Path("out.txt");
  const std::string why = ": the picture is too large (2139062143x2139062143 pixels)\n";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string err;
  } cases[] = {
      {"file", {"-o", target, picture}, "", "glyphora: " + picture + why},
      {"standard input", {"-o", target, "-"}, As_String(huge), "glyphora: standard input" + why},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Run_Output run = Glyphora(c.args, c.input);
    EXPECT_EQ(run.exit_code, Exit_Failed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    // The target never appears, so the refusal comes without leaving an empty or partial out.txt.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"huge.bmp"}));
  }
}

TEST(Run_Glyphora, TallPictureIsCappedWithAWarning) {
  // One bit per pixel keeps the file small: each row is padded to 4 bytes, so 40000 rows take
  // 160000 bytes.
  testing::Bmp_Layout layout{.width = 1, .height = 40000, .bits = 1, .palette = {Rgb(0, 0, 0), Rgb(255, 255, 255)}};
  layout.pixel = [](int, int) { return 1u; };
  const Run_Output run = Glyphora({"-w", "20", "-"}, As_String(testing::Make_Bmp(layout)));
  // Squeezing is a warning, not a failure: the art is still written and the exit code stays that
  // of success.
  EXPECT_EQ(run.exit_code, Exit_Ok);
  EXPECT_EQ(run.err,
            "glyphora: warning: standard input (1x40000) is too tall for 20 characters per line; it is squeezed "
            "into 32765 lines\n");
  // One pixel across 20 characters would need 20 lines for each pixel of height, 800000 in all;
  // the header gives the capped number instead.
  EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")), "■　文字数 20×32765");
  // Every row is there in full: 32765 * 62 = 2031430 bytes after the header.
  EXPECT_EQ(run.out.size(), run.out.find("\r\n") + 2 + 32765u * (20 * 3 + 2));
}

// Collects what is written, as if it went to a terminal of `columns` columns.
class Terminal_Sink : public Byte_Sink {
 public:
  // A number makes the sink report a terminal of that width; nothing makes it report that it is no
  // terminal.
  explicit Terminal_Sink(std::optional<int> columns) : columns_(columns) {}
  bool Write(std::string_view bytes) override {
    text += bytes;
    return true;
  }
  // Write stores the bytes at once, so there is nothing to flush.
  bool Flush() override { return true; }
  std::optional<int> Terminal_Columns() const override { return columns_; }
  std::string text;

 private:
  std::optional<int> columns_;
};

TEST(Run_Glyphora, AutoWidthFitsTheTerminal) {
  // A full-width character takes two columns, so 81 columns give 40 characters, the odd column
  // left over. The result is held between 20 and 160: 20 columns still give 20 characters, and
  // 1000 give 160, not 500. Off a terminal the width is 60.
  const struct {
    std::optional<int> columns;  // nothing: not a terminal
    const char* header;
  } cases[] = {
      {120, "■　文字数 60×56"},  {121, "■　文字数 60×56"},   {81, "■　文字数 40×37"},
      {41, "■　文字数 20×18"},   {20, "■　文字数 20×18"},    {320, "■　文字数 160×149"},
      {1000, "■　文字数 160×149"}, {std::nullopt, "■　文字数 60×56"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns.value_or(0));
    // The input is empty because no picture is named and the built-in sample is drawn.
    Byte_Input in = Byte_Input::From_Memory({});
    // The width comes from the sink for the text; the one for errors reports no terminal and must
    // not matter.
    Terminal_Sink out(c.columns), err(std::nullopt);
    EXPECT_EQ(Run_Glyphora({"-w", "auto"}, in, out, err), Exit_Ok) << err.text;
    EXPECT_EQ(out.text.substr(0, out.text.find("\r\n")), c.header);
  }
  // The last -w counts, auto or a number.
  Byte_Input in = Byte_Input::From_Memory({});
  // 100 columns would give 50 characters under auto, so a header of 30 can come from the later -w
  // alone.
  Terminal_Sink out(100), err(std::nullopt);
  EXPECT_EQ(Run_Glyphora({"-w", "auto", "-w", "30"}, in, out, err), Exit_Ok);
  EXPECT_EQ(out.text.substr(0, out.text.find("\r\n")), "■　文字数 30×28");
  // The reverse order: the later AUTO, here in capitals, replaces the 30, and the width is again
  // the 60 used off a terminal.
  const std::string auto_last = Glyphora({"-w", "30", "--width=AUTO"}).out;
  EXPECT_EQ(auto_last.substr(0, auto_last.find("\r\n")), "■　文字数 60×56");
}

}  // namespace
}  // namespace glyphora::cli
