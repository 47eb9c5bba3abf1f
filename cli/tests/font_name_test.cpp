// --font by fontconfig name: when a value is a name, how a pattern's families
// and fc-match's answer are read, which answers count, the child process that
// runs fc-match, and the program itself given a name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "cli/child_process.h"
#include "cli/font_name.h"
#include "cli/tests/picture_helpers.h"

namespace glyphora::cli {
namespace {

using Strings = std::vector<std::string>;

// The file that the family name IPAGothic stands for in the program tests below; the test that
// needs it is skipped where it is not installed.
constexpr const char* Ipa_Gothic_File = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Whether the value names a file is passed in, so the table needs no files on disk. An existing
// file wins; otherwise a slash, a font file's extension in any letter case or an empty value rules
// a name out. "ttf" has no dot before it and so is still a name.
TEST(Font_Name, WhatLooksLikeAName) {
  const struct {
    std::string value;
    bool names_a_file;
    bool name;
  } cases[] = {
      {"IPAGothic", false, true},
      {"Noto Sans CJK JP:style=Bold", false, true},
      {"VL Gothic-12", false, true},
      {":lang=ja", false, true},
      {"IPAGothic", true, false},  // a file of that name in the current folder
      {"fonts/ipag.ttf", false, false},
      {"/usr/share/fonts/missing", false, false},
      {"ipag.ttf", false, false},  // a file's name with a mistake stays a missing file
      {"NotoSansCJK.TTC", false, false},
      {"font.otf", false, false},
      {"font.otc", false, false},
      {"ttf", false, true},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Looks_Like_Font_Name(c.value, c.names_a_file), c.name) << c.value;
  }
}

// The families end at the first plain '-' or ':', and commas separate them. A backslash makes the
// next character an ordinary one, so the pattern Odd\-Name\:1\,2 asks for the single family
// "Odd-Name:1,2". Outer spaces and a lone backslash at the end are dropped. A pattern without a
// family gives an empty list, which Family_Matches accepts for any font.
TEST(Font_Name, TheFamiliesAPatternAsksFor) {
  const struct {
    std::string pattern;
    Strings families;
  } cases[] = {
      {"IPAGothic", {"IPAGothic"}},
      {"Noto Sans CJK JP", {"Noto Sans CJK JP"}},
      {"VL Gothic:style=Regular", {"VL Gothic"}},
      {"IPAGothic-12", {"IPAGothic"}},
      {"IPAGothic-12:weight=bold", {"IPAGothic"}},
      {"IPAGothic, Noto Sans CJK JP:lang=ja", {"IPAGothic", "Noto Sans CJK JP"}},
      {"Odd\\-Name\\:1\\,2", {"Odd-Name:1,2"}},
      {" Spaced ", {"Spaced"}},
      {":lang=ja", {}},
      {"-12", {}},
      {"Trailing\\", {"Trailing"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Asked_Families(c.pattern), c.families) << c.pattern;
  }
}

// The answer is three lines, each ended by a line feed: the file, the number of the font in it,
// and its families separated by commas, where a backslash keeps a comma inside a name.
TEST(Font_Name, FcMatchOutputIsRead) {
  const auto ipa = Parse_Fc_Match("/usr/share/fonts/truetype/fonts-japanese-gothic.ttf\n0\nIPAGothic,IPAゴシック\n");
  ASSERT_TRUE(ipa);
  EXPECT_EQ(ipa->file, "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf");
  EXPECT_EQ(ipa->index, 0);
  EXPECT_EQ(ipa->families, (Strings{"IPAGothic", "IPAゴシック"}));

  const auto collection = Parse_Fc_Match("/f/NotoSansCJK-Bold.ttc\n3\nNoto Sans CJK KR,Noto Sans CJK KR Bold\n");
  ASSERT_TRUE(collection);
  EXPECT_EQ(collection->index, 3);
  EXPECT_EQ(collection->families, (Strings{"Noto Sans CJK KR", "Noto Sans CJK KR Bold"}));

  const auto escaped = Parse_Fc_Match("/f/a.ttf\n0\nOne\\, Two,Three\n");
  ASSERT_TRUE(escaped);
  EXPECT_EQ(escaped->families, (Strings{"One, Two", "Three"}));

  // An empty third line is a valid answer from a font without a family; leaving that line out is
  // malformed, as the list below shows.
  const auto nameless = Parse_Fc_Match("/f/a.ttf\n0\n\n");
  ASSERT_TRUE(nameless);
  EXPECT_TRUE(nameless->families.empty());

  // Refused are missing lines, a last line without its line feed, a number that is not one, is
  // negative or is too large, a path that is empty or not absolute, and a fourth line.
  for (const std::string malformed : {"", "\n", "/f/a.ttf\n0\n", "/f/a.ttf\n0\nA", "/f/a.ttf\nx\nA\n",
                                      "/f/a.ttf\n-1\nA\n", "/f/a.ttf\n99999999999\nA\n", "a.ttf\n0\nA\n",
                                      "\n0\nA\n", "/f/a.ttf\n0\nA\nextra\n"}) {
    EXPECT_FALSE(Parse_Fc_Match(malformed)) << malformed;
  }
}

// fontconfig answers with its nearest font even when it has nothing of the name, so this
// comparison is what tells a hit from a substitute. Letter case and spaces do not count, but the
// whole name must agree: "IPA Gothic" matches IPAGothic, "IPA" does not. One asked family found
// among the font's names is enough.
TEST(Font_Name, AMatchIsAFamilyAskedFor) {
  const Strings ipa = {"IPAGothic", "IPAゴシック"};
  const struct {
    Strings asked;
    Strings found;
    bool matches;
  } cases[] = {
      {{"IPAGothic"}, ipa, true},
      {{"ipagothic"}, ipa, true},
      {{"IPA Gothic"}, ipa, true},
      {{"IPAゴシック"}, ipa, true},
      {{"IPA"}, ipa, false},  // a family, not a part of one
      {{"IPAGothic Bold"}, ipa, false},
      {{"Noto Sans CJK JP"}, {"DejaVu Sans"}, false},
      {{"Nothing", "Noto Sans CJK JP"}, {"Noto Sans CJK JP"}, true},
      {{}, {"VL Gothic"}, true},  // properties only: whatever fontconfig chose
      {{"IPAGothic"}, {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Family_Matches(c.asked, c.found), c.matches) << c.asked.size() << " " << c.found.size();
  }
}

// fc-match as a test tells it to answer, with the arguments it was given.
struct Fake_Fc_Match {
  // Given back for every call, whatever the arguments are.
  Child_Output answer;
  // One entry for each run, so a test can also check that nothing was run.
  std::vector<Strings> calls;
  Font_Lookup Find(const std::string& pattern) {
    // The search takes the function that runs a command as a parameter, which lets these tests do
    // without fontconfig and without a child process.
    return Find_Font_By_Name(pattern, [this](const Strings& argv) {
      calls.push_back(argv);
      return answer;
    });
  }
};

// A child that started and ended by itself. The values follow the order of the fields: started,
// start_error, exited, exit_code, out.
Child_Output Answer(const std::string& out, int exit_code = 0) { return {true, 0, true, exit_code, out}; }

// The answer passes several checks in turn: the child started, it ended by itself with code 0, its
// output can be read, and the family is one asked for. Each failure has its message. Output from a
// child that was killed is not used even when it is well formed. A refused substitute is named by
// its family, or by its file if it has none, and only ENOENT brings the advice to install
// fontconfig.
TEST(Font_Name, FindingAFontByName) {
  const struct {
    std::string pattern;
    Child_Output answer;
    std::string file;  // empty: an error
    int face;
    std::string error;
  } cases[] = {
      {"IPAGothic", Answer("/f/ipag.ttf\n0\nIPAGothic,IPAゴシック\n"), "/f/ipag.ttf", 0, ""},
      {"Noto Sans CJK JP:style=Bold", Answer("/f/NotoSansCJK-Bold.ttc\n0\nNoto Sans CJK JP\n"),
       "/f/NotoSansCJK-Bold.ttc", 0, ""},
      {"noto sans cjk kr", Answer("/f/NotoSansCJK-Regular.ttc\n1\nNoto Sans CJK KR\n"), "/f/NotoSansCJK-Regular.ttc",
       1, ""},
      {"Nothing Such", Answer("/f/DejaVuSans.ttf\n0\nDejaVu Sans\n"), "", 0,
       "no font named 'Nothing Such' (fontconfig chose DejaVu Sans)"},
      {"Nothing Such", Answer("/f/nameless.ttf\n0\n\n"), "", 0,
       "no font named 'Nothing Such' (fontconfig chose /f/nameless.ttf)"},
      {"Bad:pattern", Answer("", 1), "", 0, "fontconfig's fc-match cannot read the font name 'Bad:pattern'"},
      {"IPAGothic", Answer("garbage"), "", 0, "fontconfig's fc-match cannot read the font name 'IPAGothic'"},
      {"IPAGothic", {true, 0, false, -1, "/f/ipag.ttf\n0\nIPAGothic\n"}, "", 0,
       "fontconfig's fc-match cannot read the font name 'IPAGothic'"},
      {"IPAGothic", {false, ENOENT, false, -1, ""}, "", 0,
       "fontconfig's fc-match is needed to find the font named 'IPAGothic'; install fontconfig or give the font's "
       "file"},
      {"IPAGothic", {false, EACCES, false, -1, ""}, "", 0,
       "fc-match cannot be run to find the font named 'IPAGothic': Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern + " / " + c.answer.out);
    Fake_Fc_Match fc_match{c.answer, {}};
    const Font_Lookup found = fc_match.Find(c.pattern);
    // Has to stop the test on failure, because the first call is read next.
    ASSERT_EQ(fc_match.calls.size(), 1u);
    // The pattern is an operand after "--", whatever it holds.
    EXPECT_EQ(fc_match.calls[0], (Strings{"fc-match", Fc_Match_Format, "--", c.pattern}));
    EXPECT_EQ(found.error, c.error);
    if (c.file.empty()) {
      EXPECT_FALSE(found.font);
    } else {
      ASSERT_TRUE(found.font);
      EXPECT_EQ(found.font->path, c.file);
      EXPECT_EQ(found.font->face, c.face);
    }
  }
}

// The refusal comes before the runner is called, so the list of calls stays empty although an
// answer was ready. A single dash is refused as well.
TEST(Font_Name, ANameBeginningWithADashRunsNothing) {
  for (const std::string pattern : {"-x", "--help", "-"}) {
    Fake_Fc_Match fc_match{Answer("/f/a.ttf\n0\nA\n"), {}};
    const Font_Lookup found = fc_match.Find(pattern);
    EXPECT_TRUE(fc_match.calls.empty()) << pattern;
    EXPECT_FALSE(found.font);
    EXPECT_EQ(found.error, "a font name cannot begin with '-': '" + pattern + "'");
  }
}

TEST(Child_Process, OutputExitCodeAndFailureToStart) {
  // An exit code other than 0 still counts as started and exited, and the output is kept as it
  // came, without a line feed at its end.
  const Child_Output printed = Run_Child({"sh", "-c", "printf 'one\\ntwo'; echo noise >&2; exit 3"});
  EXPECT_TRUE(printed.started);
  EXPECT_TRUE(printed.exited);
  EXPECT_EQ(printed.exit_code, 3);
  EXPECT_EQ(printed.out, "one\ntwo");  // standard error is not mixed in

  // Arguments reach the program as they are, never read by a shell.
  const Child_Output echoed = Run_Child({"printf", "%s|", "a b", "$HOME", "'; false"});
  EXPECT_EQ(echoed.exit_code, 0);
  EXPECT_EQ(echoed.out, "a b|$HOME|'; false|");

  // cat reads until its input ends, so with the test's own standard input it could wait for ever.
  const Child_Output waiting = Run_Child({"cat"});  // its standard input is empty
  EXPECT_EQ(waiting.exit_code, 0);
  EXPECT_EQ(waiting.out, "");

  // The shell sends the signal to itself. A child ended that way has started but not exited, and
  // its exit code is not looked at.
  const Child_Output killed = Run_Child({"sh", "-c", "kill -TERM $$"});
  EXPECT_TRUE(killed.started);
  EXPECT_FALSE(killed.exited);

  // The reason for a failed start is reported apart from the exit code, which lets the font search
  // tell a missing fc-match from one that refuses a pattern.
  const Child_Output missing = Run_Child({"glyphora-no-such-program"});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.start_error, ENOENT);
}

// --- The program itself, given a font's name. ---

std::string Quoted(const std::string& arg) {
  // Inside single quotes the shell changes nothing, but a quote cannot be written there. Each one
  // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Program_Run {
  // Stays -1 when the command cannot be started, and is -1 too when it does not end by itself.
  int exit_code = -1;
  std::string out;
  std::string err;
};

// The program with English messages, its palettes cached in `folder`, and
// `path` as its PATH when given.
Program_Run Run_With_Font(const testing::Scratch_Folder& folder, const std::string& font,
                          const std::string& path = {}) {
  // popen hands the text to a shell, so paths and the font's name go through Quoted. Assignments
  // in front of a command hold for that command alone, and the test's own environment stays as it
  // was.
  std::string command = "LC_ALL=C LANGUAGE= XDG_CACHE_HOME=" + Quoted(folder.Path("cache")) + " ";
  if (!path.empty()) command += "PATH=" + Quoted(path) + " ";
  // The pipe carries standard output only, so errors go to a file.
  command += Quoted(GLYPHORA_PROGRAM) + " --fine --font=" + Quoted(font) + " 2>" + Quoted(folder.Path("err.txt"));
  Program_Run run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // Reads to the end before closing, since closing early could cut the program off while it still
  // writes.
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
  const int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after pclose, when the program has ended. The redirection empties the file at each
  // run, so no errors are left over from the run before.
  const testing::Bytes err = testing::Read_File(folder.Path("err.txt"));
  run.err.assign(err.begin(), err.end());
  return run;
}

// Only whether it starts matters; the exit code is ignored.
bool Have_Fc_Match() { return Run_Child({"fc-match", "--version"}).started; }

TEST(Font_Name_Program, ANameGivesTheSameTextAsItsFile) {
  if (!Have_Fc_Match()) GTEST_SKIP() << "fontconfig's fc-match is not installed (scripts/setup.sh installs it)";
  if (!std::filesystem::exists(Ipa_Gothic_File)) GTEST_SKIP() << "no " << Ipa_Gothic_File;
  testing::Scratch_Folder folder;
  const Program_Run by_file = Run_With_Font(folder, Ipa_Gothic_File);
  ASSERT_EQ(by_file.exit_code, 0) << by_file.err;
  // The names differ from the family in letter case and a space, or add a property, and each must
  // lead to the same font as the file.
  for (const std::string name : {"IPAGothic", "ipa gothic", "IPAGothic:style=Regular"}) {
    const Program_Run by_name = Run_With_Font(folder, name);
    EXPECT_EQ(by_name.exit_code, 0) << name << ": " << by_name.err;
    EXPECT_EQ(by_name.out, by_file.out) << name;
  }
}

TEST(Font_Name_Program, AnUnknownFamilyIsRefused) {
  if (!Have_Fc_Match()) GTEST_SKIP() << "fontconfig's fc-match is not installed (scripts/setup.sh installs it)";
  testing::Scratch_Folder folder;
  const Program_Run run = Run_With_Font(folder, "Glyphora No Such Family");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  // Only the beginning is compared, because the font that fontconfig falls back on depends on the
  // machine.
  EXPECT_EQ(run.err.rfind("glyphora: no font named 'Glyphora No Such Family' (fontconfig chose ", 0), 0u) << run.err;
}

TEST(Font_Name_Program, WhatTheNameGivesGoesThroughTheFontChecks) {
  // An fc-match of our own, first in PATH, that notes its arguments and
  // names a file that is no font.
  testing::Scratch_Folder folder;
  testing::Write_File(folder.Path("notes.ttf"), {'n', 'o', 't', 'e', 's'});
  const std::string bin = folder.Path("bin");
  std::filesystem::create_directory(bin);
  // The script appends its arguments to calls.txt, one a line, and then prints the file, 0 and
  // 'Some Name'. That family is the one asked for, so the match is accepted and only the check of
  // the font file can refuse it.
  const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" >>" + Quoted(folder.Path("calls.txt")) +
                             "\nprintf '%s\\n' " + Quoted(folder.Path("notes.ttf")) + " 0 'Some Name'\n";
  testing::Write_File(bin + "/fc-match", testing::Bytes(script.begin(), script.end()));
  ::chmod((bin + "/fc-match").c_str(), 0755);
  // Our folder comes first, so that its fc-match is found before an installed one.
  const std::string path = bin + ":/usr/bin:/bin";

  const Program_Run named = Run_With_Font(folder, "Some Name", path);
  EXPECT_EQ(named.exit_code, 1);
  // The message gives the name as typed and, in brackets, the file it led to.
  EXPECT_EQ(named.err, "glyphora: Some Name (" + folder.Path("notes.ttf") + "): not a font file FreeType can read\n");
  const testing::Bytes calls = testing::Read_File(folder.Path("calls.txt"));
  // The script appends, so the equality also shows that it ran only once.
  EXPECT_EQ(std::string(calls.begin(), calls.end()), std::string(Fc_Match_Format) + "\n--\nSome Name\n");

  // A name that fc-match would take for an option is refused before it runs.
  std::filesystem::remove(folder.Path("calls.txt"));
  const Program_Run dashed = Run_With_Font(folder, "-V", path);
  EXPECT_EQ(dashed.exit_code, 1);
  EXPECT_EQ(dashed.err, "glyphora: a font name cannot begin with '-': '-V'\n");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("calls.txt")));

  // Without fc-match in PATH.
  std::filesystem::create_directory(folder.Path("empty"));
  // With only an empty folder in PATH the lookup fails even on a machine that has fontconfig.
  const Program_Run alone = Run_With_Font(folder, "IPAGothic", folder.Path("empty"));
  EXPECT_EQ(alone.exit_code, 1);
  EXPECT_EQ(alone.err,
            "glyphora: fontconfig's fc-match is needed to find the font named 'IPAGothic'; install fontconfig or give "
            "the font's file\n");
  EXPECT_EQ(alone.out, "");
}

}  // namespace
}  // namespace glyphora::cli
