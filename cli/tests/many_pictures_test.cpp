// Several pictures in one run: in the order given, each as it is alone,
// whatever -j is; those that cannot be read reported and the rest still
// written; -r's folders told by content in a stable order; -O's names, which
// never clash, never take a picture's place and never lead out of the folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "cli/output_names.h"
#include "cli/tests/picture_helpers.h"
#include "cli/tests/run_in_process.h"

namespace glyphora::cli {
namespace {

using pictures::Rgb;
using testing::Bytes;
using testing::Glyphora;
using testing::Run_Output;
using testing::Scratch_Folder;

// A picture of `width` x `height` whose shades depend on `kind`, so that
// pictures of one size still give different art.
Bytes Gradient_Bmp(int width, int height, int kind = 0) {
  testing::Bmp_Layout layout{.width = width, .height = height, .bits = 24};
  layout.pixel = [=](int x, int y) {
    const int v = (x * 255 / std::max(width - 1, 1) + y * 97 + kind * 53) % 256;
    return static_cast<uint32_t>(Rgb(v, (v + kind * 40) % 256, 255 - v));
  };
  return testing::Make_Bmp(layout);
}

std::string Text_Of(const std::string& path) {
  const Bytes bytes = testing::Read_File(path);
  return std::string(bytes.begin(), bytes.end());
}

// The art of one picture run alone, which a run of several must repeat.
std::string Alone(const std::vector<std::string>& options, const std::string& picture) {
  std::vector<std::string> args = options;
  args.push_back(picture);
  const Run_Output run = Glyphora(args);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return run.out;
}

std::vector<std::string> Files_In(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) names.push_back(std::filesystem::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Many_Pictures, EachInTurnWithItsHeaderAndTheBadOnesReported) {
  Scratch_Folder folder;
  const std::string a = folder.Path("a.bmp"), b = folder.Path("b.bmp"), broken = folder.Path("broken.jpg");
  testing::Write_File(a, Gradient_Bmp(40, 30, 1));
  testing::Write_File(b, Gradient_Bmp(30, 50, 2));
  testing::Write_File(broken, {0xFF, 0xD8, 0xFF, 0xE0, 0x00});
  const std::string missing = folder.Path("missing.gif");

  const Run_Output run = Glyphora({"-w", "24", a, missing, "-", broken, b}, Gradient_Bmp(50, 20, 3));
  EXPECT_EQ(run.exit_code, 1);
  const std::string standard_input = Glyphora({"-w", "24", "-"}, Gradient_Bmp(50, 20, 3)).out;
  EXPECT_EQ(run.out, Alone({"-w", "24"}, a) + standard_input + Alone({"-w", "24"}, b));
  EXPECT_EQ(run.out.find("■" + a + "　文字数 24×18\r\n"), 0u);
  // Each message names its picture, in the pictures' order.
  const size_t missing_at = run.err.find("glyphora: " + missing + ": No such file or directory\n");
  const size_t broken_at = run.err.find("glyphora: " + broken + ": ");
  EXPECT_NE(missing_at, std::string::npos) << run.err;
  EXPECT_NE(broken_at, std::string::npos) << run.err;
  EXPECT_LT(missing_at, broken_at);

  // All good: 0.
  const Run_Output good = Glyphora({a, b});
  EXPECT_EQ(good.exit_code, 0);
  EXPECT_EQ(good.err, "");
  EXPECT_EQ(good.out, Alone({}, a) + Alone({}, b));
}

TEST(Many_Pictures, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"a.bmp", "-", "b.bmp", "-"}, "standard input (-) can be given only once"},
      {{"-o", "out.txt", "a.bmp", "b.bmp"}, "-o writes one picture's art; for several pictures give --output-dir DIR"},
      {{"-o", "out.txt", "-r", "folder"}, "-o writes one picture's art; for several pictures give --output-dir DIR"},
      {{"-o", "out.txt", "-O", "dir", "a.bmp"}, "-o and --output-dir cannot both be given"},
      {{"-O", "dir"}, "--output-dir needs pictures to convert"},
      {{"-r"}, "--recursive needs folders to look in"},
      {{"-f", "html", "a.bmp", "b.bmp"},
       "several pictures in html cannot share standard output; give --output-dir DIR"},
      {{"-f", "png", "-r", "folder"}, "several pictures in png cannot share standard output; give --output-dir DIR"},
      {{"-j", "0", "a.bmp"}, "--jobs must be a whole number from 1 to 256, not '0'"},
      {{"--height", "1"}, "--height must be a whole number from 2 to 32766, not '1'"},
      {{"-w", "fits"}, "--width must be auto, fit or a whole number from 20 to 160, not 'fits'"},
  };
  for (const auto& c : cases) {
    const Run_Output run = Glyphora(c.args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(std::string("glyphora: ") + c.message + "\n", 0), 0u) << run.err;
  }
}

// The same bytes out, in the same order, whatever the number of jobs; on
// standard output and in -O's files, in the default mode, fine mode and colour.
TEST(Many_Pictures, TheSameOutputForEveryNumberOfJobs) {
  Scratch_Folder folder;
  std::vector<std::string> pictures;
  for (int i = 0; i < 9; ++i) {
    pictures.push_back(folder.Path("p" + std::to_string(i) + ".bmp"));
    testing::Write_File(pictures.back(), Gradient_Bmp(20 + 13 * i, 90 - 7 * i, i));
  }
  pictures.insert(pictures.begin() + 4, folder.Path("none.bmp"));
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--fine", "-w", "30"}, {"--color=256", "-c", "-7", "--seed", "99"},
        {"--height", "25", "--no-header"}}) {
    std::string expected;
    for (const std::string& picture : pictures) {
      if (picture.find("none") == std::string::npos) expected += Alone(options, picture);
    }
    for (const char* jobs : {"1", "2", "3", "16"}) {
      SCOPED_TRACE(std::string("-j ") + jobs + " " + (options.empty() ? "" : options[0]));
      std::vector<std::string> args = options;
      args.insert(args.end(), {"-j", jobs});
      args.insert(args.end(), pictures.begin(), pictures.end());
      const Run_Output run = Glyphora(args);
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_EQ(run.out, expected);
      EXPECT_EQ(run.err, "glyphora: " + folder.Path("none.bmp") + ": No such file or directory\n");

      const std::string out = folder.Path(std::string("out-") + jobs);
      args.insert(args.end(), {"-O", out});
      EXPECT_EQ(Glyphora(args).exit_code, 1);
      for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Text_Of(out + "/p" + std::to_string(i) + ".txt"), Alone(options, pictures[i < 4 ? i : i + 1]));
      }
      EXPECT_EQ(Files_In(out).size(), 9u);  // none for the missing picture, no temporary file left
      std::filesystem::remove_all(out);
    }
  }
}

// -r: every picture under the folders, told by its first bytes, in the byte
// order of the paths; other files passed over without a word, broken
// pictures and folders without -r reported; links to folders not followed.
TEST(Many_Pictures, FoldersInTheOrderOfTheirPaths) {
  Scratch_Folder folder;
  const std::string root = folder.Path("photos");
  for (const char* sub : {"photos", "photos/a", "photos/a/deep", "photos/B", "photos/a-b", "elsewhere"}) {
    std::filesystem::create_directory(folder.Path(sub));
  }
  const std::vector<std::string> pictures_below = {"B/z.bmp",      "a-b/1.bmp", "a/deep/x.bmp",
                                                   "a/named.txt",  "a/y.gif",   "z",
                                                   "\xC3\xA9t\xC3\xA9.bmp"};
  int kind = 0;
  for (const std::string& below : pictures_below) testing::Write_File(root + "/" + below, Gradient_Bmp(30, 20, kind++));
  testing::Write_File(root + "/notes.jpg", {'h', 'e', 'l', 'l', 'o'});  // a name, not a picture
  testing::Write_File(root + "/empty.bmp", {});
  testing::Write_File(root + "/a/broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
  testing::Write_File(folder.Path("elsewhere/outside.bmp"), Gradient_Bmp(25, 25));
  std::filesystem::create_directory_symlink("../elsewhere", root + "/link-to-folder");
  std::filesystem::create_directory_symlink("..", root + "/a/loop");
  std::filesystem::create_symlink("z", root + "/link-to-file");

  // Byte order: upper case before '-', '-' before '/', and bytes above 127 last.
  const std::vector<std::string> order = {"B/z.bmp", "a-b/1.bmp", "a/deep/x.bmp", "a/named.txt", "a/y.gif",
                                          "link-to-file", "z", "\xC3\xA9t\xC3\xA9.bmp"};
  const Run_Output run = Glyphora({"-w", "20", "-r", root, "-j", "3"});
  EXPECT_EQ(run.exit_code, 1);
  std::string expected;
  for (const std::string& below : order) expected += Alone({"-w", "20"}, root + "/" + below);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err.find("glyphora: " + root + "/a/broken.png: "), 0u) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one message, for the broken one only

  // The tree below -O, standard input at its top, a file named with the folders.
  const std::string out = folder.Path("out");
  const std::string single = folder.Path("elsewhere/outside.bmp");
  const Run_Output into = Glyphora({"-w", "20", "-r", "-O", out, root, "-", single}, Gradient_Bmp(22, 22, 5));
  EXPECT_EQ(into.exit_code, 1);
  EXPECT_EQ(Files_In(out), (std::vector<std::string>{"B/z.txt", "a-b/1.txt", "a/deep/x.txt", "a/named.txt",
                                                     "a/y.txt", "link-to-file.txt", "outside.txt", "stdin.txt",
                                                     "z.txt", "\xC3\xA9t\xC3\xA9.txt"}));
  EXPECT_EQ(Text_Of(out + "/a/deep/x.txt"), Alone({"-w", "20"}, root + "/a/deep/x.bmp"));
  EXPECT_EQ(Text_Of(out + "/stdin.txt"), Glyphora({"-w", "20", "-"}, Gradient_Bmp(22, 22, 5)).out);
  // A picture named .txt: its art takes its name in another folder.
  EXPECT_EQ(Text_Of(out + "/a/named.txt"), Alone({"-w", "20"}, root + "/a/named.txt"));

  // A folder without -r is an error naming it; the pictures after it still go out.
  const std::string z = root + "/z";
  const Run_Output without = Glyphora({root, z});
  EXPECT_EQ(without.exit_code, 1);
  EXPECT_EQ(without.err, "glyphora: " + root + ": is a folder (give -r to take the pictures under it)\n");
  EXPECT_EQ(without.out, Alone({}, z));
}

// -O never writes over a picture given, writes each file whole or not at all,
// and follows no link below its folder.
TEST(Many_Pictures, OutputFolderKeepsThePicturesAndStaysInside) {
  Scratch_Folder folder;
  const std::string pictures = folder.Path("pictures");
  std::filesystem::create_directory(pictures);
  const Bytes cat = Gradient_Bmp(30, 30, 1), dog = Gradient_Bmp(30, 30, 2);
  // A BMP named cat.txt, and cat.bmp whose art would be named cat.txt.
  testing::Write_File(pictures + "/cat.txt", cat);
  testing::Write_File(pictures + "/cat.bmp", dog);
  // An art file name that is a hard link to a picture.
  testing::Write_File(pictures + "/dog.bmp", dog);
  ASSERT_EQ(::link((pictures + "/dog.bmp").c_str(), (pictures + "/dog.txt").c_str()), 0);
  const Run_Output run =
      Glyphora({"-O", pictures, pictures + "/cat.bmp", pictures + "/cat.txt", pictures + "/dog.bmp"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(testing::Read_File(pictures + "/cat.txt"), cat);
  EXPECT_EQ(testing::Read_File(pictures + "/dog.txt"), dog);
  EXPECT_EQ(Text_Of(pictures + "/cat.bmp.txt"), Alone({}, pictures + "/cat.bmp"));
  EXPECT_EQ(Text_Of(pictures + "/cat.txt.txt"), Alone({}, pictures + "/cat.txt"));
  EXPECT_EQ(Text_Of(pictures + "/dog.bmp.txt"), Alone({}, pictures + "/dog.bmp"));

  // Links below the folder: a file's name replaced as a link, never written
  // through; a folder that is a link refused, and nothing made outside.
  const std::string out = folder.Path("out"), outside = folder.Path("outside");
  std::filesystem::create_directory(out);
  std::filesystem::create_directory(outside);
  testing::Write_File(outside + "/victim", {'k', 'e', 'e', 'p'});
  std::filesystem::create_symlink(outside + "/victim", out + "/cat.txt");
  std::filesystem::create_directory_symlink(outside, out + "/sub");
  std::filesystem::create_directory(folder.Path("tree"));
  std::filesystem::create_directory(folder.Path("tree/sub"));
  testing::Write_File(folder.Path("tree/cat.bmp"), cat);
  testing::Write_File(folder.Path("tree/sub/dog.bmp"), dog);
  const Run_Output linked = Glyphora({"-r", "-O", out, folder.Path("tree")});
  EXPECT_EQ(linked.exit_code, 1);
  EXPECT_EQ(linked.err, "glyphora: " + out + "/sub: is not a folder (a link is not followed)\n");
  EXPECT_EQ(Text_Of(outside + "/victim"), "keep");
  EXPECT_EQ(Files_In(outside), std::vector<std::string>{"victim"});
  EXPECT_FALSE(std::filesystem::is_symlink(out + "/cat.txt"));
  EXPECT_EQ(Text_Of(out + "/cat.txt"), Alone({}, folder.Path("tree/cat.bmp")));

  // A file that cannot be written is named, and leaves no part behind.
  const std::string full = folder.Path("full");
  std::filesystem::create_directory(full);
  std::filesystem::create_directory(full + "/cat.txt");  // a folder in the file's place
  const Run_Output blocked = Glyphora({"-O", full, folder.Path("tree/cat.bmp"), folder.Path("tree/sub/dog.bmp")});
  EXPECT_EQ(blocked.exit_code, 1);
  EXPECT_EQ(blocked.err.rfind("glyphora: " + full + "/cat.txt: ", 0), 0u) << blocked.err;
  EXPECT_EQ(Files_In(full), std::vector<std::string>{"dog.txt"});

  // The folder is made when missing, its parents too; a file in its place is an error.
  EXPECT_EQ(Glyphora({"-O", folder.Path("new/deeper"), folder.Path("tree/cat.bmp")}).exit_code, 0);
  EXPECT_TRUE(std::filesystem::exists(folder.Path("new/deeper/cat.txt")));
  const Run_Output on_a_file = Glyphora({"-O", folder.Path("tree/cat.bmp"), folder.Path("tree/cat.bmp")});
  EXPECT_EQ(on_a_file.exit_code, 1);
  EXPECT_EQ(on_a_file.err, "glyphora: " + folder.Path("tree/cat.bmp") + ": Not a directory\n");
}

// PNG pictures drawn on several threads, each with its own FreeType face of
// the font looked up once, are those drawn one at a time.
TEST(Many_Pictures, PngFilesTheSameForEveryNumberOfJobs) {
  const std::string font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "no " << font << " (scripts/setup.sh installs it)";
  Scratch_Folder folder;
  const std::vector<std::string> options = {"-f", "png", "--color", "--cell", "8", "-w", "20"};
  std::vector<std::string> args = options;
  for (int i = 0; i < 5; ++i) {
    args.push_back(folder.Path("p" + std::to_string(i) + ".bmp"));
    testing::Write_File(args.back(), Gradient_Bmp(30 + 10 * i, 40, i));
  }
  std::vector<std::string> alone_args = options;
  alone_args.insert(alone_args.end(), {"-o", folder.Path("alone.png"), folder.Path("p1.bmp")});
  ASSERT_EQ(Glyphora(alone_args).exit_code, 0);
  for (const char* jobs : {"1", "4"}) {
    std::vector<std::string> run = args;
    run.insert(run.end(), {"-j", jobs, "-O", folder.Path(std::string("out") + jobs)});
    const Run_Output result = Glyphora(run);
    EXPECT_EQ(result.exit_code, 0) << result.err;
  }
  for (int i = 0; i < 5; ++i) {
    const std::string name = "/p" + std::to_string(i) + ".png";
    EXPECT_EQ(testing::Read_File(folder.Path("out4") + name), testing::Read_File(folder.Path("out1") + name));
  }
  EXPECT_EQ(testing::Read_File(folder.Path("out4/p1.png")), testing::Read_File(folder.Path("alone.png")));
}

TEST(Output_Names, ClashesTakeTheWholeNameThenACount) {
  const std::set<std::string> pictures_there = {"photo.txt"};
  const auto is_a_picture = [&](const std::string& name) { return pictures_there.contains(name); };
  const struct {
    std::vector<std::string> below;
    std::vector<std::string> names;
  } cases[] = {
      {{"cat.jpg", "cat.png"}, {"cat.txt", "cat.png.txt"}},
      {{"cat.jpg", "cat.png", "cat.png", "cat.png.txt"},
       {"cat.txt", "cat.png.txt", "cat.png.2.txt", "cat.png.txt.txt"}},
      {{"cat.jpg", "cat.jpg", "cat.jpg"}, {"cat.txt", "cat.jpg.txt", "cat.jpg.2.txt"}},
      {{"cat", "cat.bmp", ".hidden", "archive.tar.gz"}, {"cat.txt", "cat.bmp.txt", ".hidden.txt", "archive.tar.txt"}},
      // One of the pictures is already where the art would go.
      {{"photo.jpg"}, {"photo.jpg.txt"}},
      // A file does not take the name of a folder other pictures go into.
      {{"a.jpg", "a.txt/b.jpg", "a/c.jpg"}, {"a.jpg.txt", "a.txt/b.txt", "a/c.txt"}},
      // Nothing leads out of the folder.
      {{"../../etc/passwd", "/abs/x.gif", "a/./../b.gif", ""},
       {"etc/passwd.txt", "abs/x.txt", "a/b.txt", "picture.txt"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Output_Names(c.below, ".txt", is_a_picture), c.names);
  }
  EXPECT_EQ(Extension_For("text"), ".txt");
  EXPECT_EQ(Extension_For("png"), ".png");
  // -f png into the pictures' own folder: the picture keeps its place.
  const auto png_there = [](const std::string& name) { return name == "cat.png"; };
  EXPECT_EQ(Output_Names({"cat.png", "dog.png"}, ".png", png_there),
            (std::vector<std::string>{"cat.png.png", "dog.png"}));
}

}  // namespace
}  // namespace glyphora::cli
