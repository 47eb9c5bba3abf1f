// Command-line parsing in the usual style: short options may be grouped and
// take their value attached or as the next argument (-w 80, -w80, -nw80); long
// options take it after "=" or as the next argument; "--" ends the options.
#include "cli/cli_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "messages/messages.h"
#include "pictures/animation.h"

namespace glyphora::cli {

using messages::_;
using messages::N_;
using messages::Format;

namespace {

// One option: how it is written, and how --help shows it. Adding an option
// is a row here and a case in Apply; --help, the manual page (made from
// --help by help2man) and the bash completion (which reads --help) follow.
struct Option_Definition {
  char short_name;         // 0: long form only
  // Written without its dashes. Find_Long matches it and Apply picks its branch by it, so a new
  // spelling here must be made in Apply too.
  const char* long_name;
  // Also what the parser goes by: with a name here the option takes a value, attached or from the
  // next argument; with nullptr an attached "=VALUE" is an error.
  const char* value_name;  // nullptr: the option takes no value
  const char* help;        // translated; further lines are indented under the first
  // The value may be left out (--color): it then comes only after "=", never
  // as the next argument, which stays a picture's name.
  bool value_optional = false;
};

// The order here is the order --help shows. N_ only marks the text for translation; Option_Help
// looks up the translation when the help is printed, since a constexpr table is fixed before any
// language is known.
constexpr Option_Definition Known_Options[] = {
    {'w', "width", "N", N_("characters per line, 20 to 160 (default 60), auto\n"
                           "to fit the terminal's width, or fit to fit its width\n"
                           "and height")},
    {0, "height", "N", N_("the widest art (within -w, else 160) of at most N\n"
                          "lines, the header included (-w fit: the terminal's\n"
                          "lines but one)")},
    {'c', "correction", "N", N_("brightness correction, -30 (darker) to 30 (brighter),\n"
                                "default 0")},
    {'n', "negative", nullptr, N_("swap light and dark")},
    {'o', "output", "FILE", N_("write to FILE instead of standard output")},
    {'O', "output-dir", "DIR", N_("write each picture's art to a file of its own in DIR\n"
                                  "(made if missing), named as the picture with the\n"
                                  "format's extension: cat.jpg gives cat.txt")},
    {'r', "recursive", nullptr, N_("take every picture under the folders given, told by\n"
                                   "its content, in the order of their paths")},
    {'j', "jobs", "N", N_("convert N pictures at once (default: one a processor)")},
    {'q', "quiet", nullptr, N_("no progress line on standard error")},
    {0, "encoding", "ENC", N_("utf-8 (default) or cp932; for text only, as html and\n"
                              "svg are always UTF-8")},
    {0, "seed", "N", N_("start value of the character generator, 0 to 16777215\n"
                        "(default 327680, the same text on every run)")},
    {0, "fine", nullptr, N_("fine text art: each character chosen by its measured\n"
                            "ink and shape, tones spread by error diffusion\n"
                            "(no chance involved; --seed changes nothing)")},
    {0, "font", "FILE", N_("with --fine (implied): choose the characters for the\n"
                           "font the text will be read in, a TrueType or OpenType\n"
                           "file (FILE:N for the Nth font of a collection, from 0),\n"
                           "or a font's name that fontconfig's fc-match finds\n"
                           "(IPAGothic, \"Noto Sans CJK JP:style=Bold\");\n"
                           "measured once, then kept in ~/.cache/glyphora")},
    {'f', "format", "FORMAT", N_("text (default), html, svg or png (a picture of the\n"
                                 "text); without it, the extension of -o's file\n"
                                 "decides: .html or .htm, .svg, .png, else text")},
    {0, "color", "WHEN", N_("colour each character as its part of the picture:\n"
                            "auto (the bare --color) on a terminal when NO_COLOR\n"
                            "is unset or empty, at the depth COLORTERM and TERM\n"
                            "name; none; or a depth, written wherever the output\n"
                            "goes: 16, 256 or full (24-bit). html, svg and png show\n"
                            "the picture's colours with any WHEN but none"),
     true},
    {0, "no-header", nullptr, N_("leave out the header line (every format)")},
    {0, "no-rotate", nullptr, N_("keep a JPEG's pixels as stored, not turned upright as\n"
                                 "its Exif orientation says (as phones record photos)")},
    {0, "cell", "PX", N_("png: pixels a side of each character's square,\n"
                         "8 to 64 (default 16)")},
    {0, "frame", "N", N_("the art of frame N (from 1) of an animated GIF or WebP\n"
                         "as it is shown, drawn over the frames before it;\n"
                         "all: every frame's art, one after another, each header\n"
                         "naming its frame. A still picture has one frame")},
    {0, "play", nullptr, N_("play an animated GIF's or WebP's frames in place on\n"
                            "the terminal, each for its own delay, until Ctrl+C or\n"
                            "its loops end (exit status 130 after Ctrl+C); text only")},
    {'h', "help", nullptr, N_("show this help and exit")},
    {0, "version", nullptr, N_("show the version and exit")},
};

// The pointer leads into the static table, so it stays valid for the whole run; nullptr means that
// no option has this letter.
const Option_Definition* Find_Short(char name) {
  for (const auto& option : Known_Options) {
    if (option.short_name == name) return &option;
  }
  return nullptr;
}

// Only the full name matches: "wid" does not find "width", and the caller reports it as unknown.
const Option_Definition* Find_Long(std::string_view name) {
  for (const auto& option : Known_Options) {
    if (name == option.long_name) return &option;
  }
  return nullptr;
}

// Messages name an option by its long form however it was typed, so a bare -w at the end of the
// line is reported as "--width needs a value".
std::string Display_Name(const Option_Definition& option) {
  return std::string("--") + option.long_name;
}

// A whole decimal number in [low, high], the whole text and nothing else.
std::optional<long long> Whole_Number(const std::string& text, long long low, long long high) {
  long long value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars takes a minus sign but no plus, so the plus is stepped over here to let "+5"
  // mean 5.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  // Each test turns away something different: nothing left to read ("" or a lone "+"), no digits
  // or a number too large for long long, text after the number ("80x" stops at the x), and a value
  // outside the range.
  if (first == last || error != std::errc() || end != last || value < low || value > high)
    return std::nullopt;
  return value;
}

// "OPTION must be a whole number from LOW to HIGH, not 'VALUE'".
std::string Not_A_Number_In_Range(const char* option, long long low, long long high, const std::string& value) {
  return Format(_("%s must be a whole number from %s to %s, not '%s'"),
                {option, std::to_string(low), std::to_string(high), value});
}

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127, as in UTF-8 text.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Compares exactly, so the caller lowers the text first; that is how "FULL" is accepted. Nothing
// is returned for an unknown word, and the caller words the error.
std::optional<Colour_Choice> Colour_Named(const std::string& name) {
  if (name == "auto") return Colour_Choice::Auto;
  if (name == "none") return Colour_Choice::None;
  if (name == "16") return Colour_Choice::Sixteen;
  if (name == "256") return Colour_Choice::Two_Fifty_Six;
  if (name == "full") return Colour_Choice::Full;
  return std::nullopt;
}

// Expects lowered text, as Colour_Named does. The words are the ones Format_Name gives back, so a
// new format needs an entry in both.
std::optional<Output_Format> Format_Named(const std::string& name) {
  if (name == "text") return Output_Format::Text;
  if (name == "html") return Output_Format::Html;
  if (name == "svg") return Output_Format::Svg;
  if (name == "png") return Output_Format::Png;
  return std::nullopt;
}

// Stores one option's value; the error text when it is not acceptable.
std::string Apply(const Option_Definition& option, const std::string& value, Cli_Options& options) {
  // The branches below are tried by long name. An empty string means the value was stored; a table
  // row without a branch here would fall through to the end and be accepted with no effect.
  const std::string name = option.long_name;
  if (name == "width") {
    options.width_given = true;
    // Both flags are set afresh each time, so the last -w wins: after "-w fit -w 80" neither is
    // left on and the width is 80. "fit" turns on both, as it fits the width as well as the
    // height; "auto" turns on the width's alone.
    options.height_fits_terminal = Lower(value) == "fit";
    options.width_fits_terminal = Lower(value) == "auto" || options.height_fits_terminal;
    if (options.width_fits_terminal) return {};
    const auto n = Whole_Number(value, Line_Width_Min, Line_Width_Max);
    if (!n) {
      return Format(_("--width must be auto, fit or a whole number from %s to %s, not '%s'"),
                    {std::to_string(Line_Width_Min), std::to_string(Line_Width_Max), value});
    }
    // Whole_Number has already held the value to the limits as a long long, so narrowing it to int
    // loses nothing. The other numeric options rely on the same check before their casts.
    options.width = static_cast<int>(*n);
  } else if (name == "height") {
    const auto n = Whole_Number(value, Height_Min, Height_Max);
    if (!n) return Not_A_Number_In_Range("--height", Height_Min, Height_Max, value);
    options.height = static_cast<int>(*n);
  } else if (name == "jobs") {
    const auto n = Whole_Number(value, 1, Jobs_Max);
    if (!n) return Not_A_Number_In_Range("--jobs", 1, Jobs_Max, value);
    options.jobs = static_cast<int>(*n);
  } else if (name == "output-dir") {
    // An empty value can come from "--output-dir=" or from an empty argument, and is refused here
    // rather than later as a path.
    if (value.empty()) return _("--output-dir needs a folder");
    options.output_dir = value;
  } else if (name == "recursive") {
    options.recursive = true;
  } else if (name == "quiet") {
    options.quiet = true;
  } else if (name == "correction") {
    const auto n = Whole_Number(value, Correction_Min, Correction_Max);
    if (!n) return Not_A_Number_In_Range("--correction", Correction_Min, Correction_Max, value);
    options.correction = static_cast<int>(*n);
  } else if (name == "seed") {
    const auto n = Whole_Number(value, 0, Seed_Max);
    if (!n) return Not_A_Number_In_Range("--seed", 0, Seed_Max, value);
    options.seed = static_cast<uint32_t>(*n);
  } else if (name == "encoding") {
    const std::string lower = Lower(value);
    if (lower == "utf-8" || lower == "utf8") {
      options.encoding = Encoding::Utf8;
    } else if (lower == "cp932") {
      options.encoding = Encoding::Cp932;
    } else {
      return Format(_("--encoding must be utf-8 or cp932, not '%s'"), {value});
    }
  } else if (name == "color") {
    const std::optional<Colour_Choice> choice = Colour_Named(Lower(value));
    if (!choice) return Format(_("--color must be auto, none, 16, 256 or full, not '%s'"), {value});
    // The choice is stored as asked; "auto" is not resolved here against the terminal or the
    // environment.
    options.colour = choice;
  } else if (name == "format") {
    const std::optional<Output_Format> format = Format_Named(Lower(value));
    if (!format) return Format(_("--format must be text, html, svg or png, not '%s'"), {value});
    options.format = format;
  } else if (name == "no-header") {
    options.header = false;
  } else if (name == "no-rotate") {
    options.rotate = false;
  } else if (name == "cell") {
    const auto n = Whole_Number(value, Cell_Pixels_Min, Cell_Pixels_Max);
    if (!n) return Not_A_Number_In_Range("--cell", Cell_Pixels_Min, Cell_Pixels_Max, value);
    options.cell_pixels = static_cast<int>(*n);
  } else if (name == "output") {
    if (value.empty()) return _("--output needs a file name");
    options.output = value;
  } else if (name == "font") {
    if (value.empty()) return _("--font needs a font file");
    options.font = value;
    // A font has a use only in fine mode, so naming one turns that mode on. No option turns it off
    // again, so the order of --font and --fine does not matter.
    options.fine = true;
  } else if (name == "fine") {
    options.fine = true;
  } else if (name == "frame") {
    if (Lower(value) == "all") {
      // All_Frames shares the field with real frame numbers, which the check below holds to 1 or
      // more; Frames_Conflict later compares against it to tell "all" from a single frame.
      options.frame = All_Frames;
      return {};
    }
    const auto n = Whole_Number(value, 1, pictures::Max_Animation_Frames);
    if (!n) {
      return Format(_("--frame must be all or a whole number from 1 to %s, not '%s'"),
                    {std::to_string(pictures::Max_Animation_Frames), value});
    }
    options.frame = static_cast<int>(*n);
  } else if (name == "play") {
    options.play = true;
  } else if (name == "negative") {
    options.negative = true;
  } else if (name == "help") {
    options.help = true;
  } else if (name == "version") {
    options.version = true;
  }
  return {};
}

// Walks the arguments once, left to right, filling result_ as it goes. The Take_ methods record a
// failure in result_.error, which also ends the walk, so the first mistake is the one reported.
// Next_Argument moves index_ forward when an option uses the following argument as its value.
// Rules between options wait until the walk is over.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  Parse_Result Run() {
    bool options_ended = false;
    for (index_ = 0; index_ < args_.size() && result_.error.empty(); ++index_) {
      const std::string& arg = args_[index_];
      // A lone "-" is standard input's name and not an option, so it must be caught before the
      // dash tests. After "--" everything is a picture, which lets a file called "-n" be given. An
      // empty argument is also passed on as a picture.
      if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
        Take_Picture(arg);
      } else if (arg == "--") {
        options_ended = true;
      } else if (arg.rfind("--", 0) == 0) {
        // Two dashes at the start are tested before one, or "--width" would be read as a group of
        // short options. "--" alone was caught above, so some text is left after the cut.
        Take_Long(arg.substr(2));
      } else {
        Take_Short_Group(arg.substr(1));
      }
    }
    // Checked only now because options may come in any order: "--cell 32" is fine or not depending
    // on a "-o cat.png" that may follow it. An earlier error is kept, as the options are then only
    // partly read.
    if (result_.error.empty()) result_.error = Conflict(result_.options);
    return result_;
  }

 private:
  // Options that mean nothing for the format the art is written in: said,
  // rather than passed over, so that no one wonders where they went.
  static std::string Conflict(const Cli_Options& options) {
    // The format may come from the extension of -o's file, so "--encoding cp932 -o cat.html" is
    // refused although no --format was given.
    const Output_Format format = Format_Of(options);
    if (options.encoding == Encoding::Cp932 && format != Output_Format::Text) {
      return Format(_("--encoding cp932 is for text only, not for %s (html and svg are always UTF-8)"),
                    {Format_Name(format)});
    }
    if (options.cell_pixels && format != Output_Format::Png) {
      return Format(_("--cell is for png only, not for %s"), {Format_Name(format)});
    }
    // The first conflict found is the one reported, so the rules on several pictures go before
    // those on frames.
    const std::string many = Many_Pictures_Conflict(options, format);
    if (!many.empty()) return many;
    return Frames_Conflict(options, format);
  }

  // One output for one picture: -o, and HTML, SVG and PNG (one page or
  // picture a file) on standard output, take no more; -O and -r need some.
  static std::string Many_Pictures_Conflict(const Cli_Options& options, Output_Format format) {
    if (options.output && options.output_dir) return _("-o and --output-dir cannot both be given");
    if (options.output && options.Many()) {
      return _("-o writes one picture's art; for several pictures give --output-dir DIR");
    }
    if (options.output_dir && options.pictures.empty()) return _("--output-dir needs pictures to convert");
    if (options.recursive && options.pictures.empty()) return _("--recursive needs folders to look in");
    // Plain text can follow plain text on one output, so only the other formats are stopped here;
    // with --output-dir each picture has a file of its own and any format passes.
    if (options.Many() && !options.output_dir && format != Output_Format::Text) {
      return Format(_("several pictures in %s cannot share standard output; give --output-dir DIR"),
                    {Format_Name(format)});
    }
    return {};
  }

  // Frames one after another are text; playing them is for the terminal.
  static std::string Frames_Conflict(const Cli_Options& options, Output_Format format) {
    // Catches "--frame all" as well as a number, since either one sets the frame.
    if (options.play && options.frame) return _("--play shows every frame; it takes no --frame");
    if (options.play && options.Many()) return _("--play plays one picture's frames; give one picture");
    if (options.play && options.output) return _("--play shows the frames on the terminal; it writes no file (-o)");
    if (options.play && format != Output_Format::Text) {
      return Format(_("--play is for text only, not for %s"), {Format_Name(format)});
    }
    // Only "all" is limited to text. One numbered frame is a single picture, so "--frame 3
    // --format png" passes.
    if (options.frame == All_Frames && format != Output_Format::Text) {
      return Format(_("--frame all is for text only, not for %s (give a frame's number)"), {Format_Name(format)});
    }
    return {};
  }

  void Take_Picture(const std::string& arg) {
    Cli_Options& options = result_.options;
    // Standard input can be read through only once, so a second "-" has nothing left to give. A
    // file named twice is let through and stands twice in the list.
    if (arg == "-" && std::find(options.pictures.begin(), options.pictures.end(), arg) != options.pictures.end()) {
      result_.error = _("standard input (-) can be given only once");
      return;
    }
    // `picture` keeps the first name only, while `pictures` holds every name in the order given.
    if (!options.picture) options.picture = arg;
    options.pictures.push_back(arg);
  }

  void Take_Long(const std::string& body) {
    // The first "=" divides name from value and later ones belong to the value:
    // "--font=IPAGothic:style=Bold" gives "font" and "IPAGothic:style=Bold". Without one, find
    // returns npos and substr takes the whole body as the name.
    const size_t equals = body.find('=');
    const std::string name = body.substr(0, equals);
    const Option_Definition* option = Find_Long(name);
    if (!option) {
      result_.error = Format(_("unknown option '%s'"), {"--" + name});
      return;
    }
    if (!option->value_name) {
      // Tests for the sign and not for text after it, so "--quiet=" is refused just as "--quiet=1"
      // is.
      if (equals != std::string::npos) {
        result_.error = Format(_("%s takes no value"), {Display_Name(*option)});
        return;
      }
      result_.error = Apply(*option, {}, result_.options);
      return;
    }
    // An "=" settles where the value is, even an empty one: "--output=" passes "" to Apply, which
    // refuses it, and the next argument is left alone.
    if (equals != std::string::npos) {
      result_.error = Apply(*option, body.substr(equals + 1), result_.options);
    } else if (option->value_optional) {
      // The bare form stands for "auto", so an option marked value_optional must have a branch in
      // Apply that takes that word. In "--color 256" the 256 is left to be read as a picture's
      // name.
      result_.error = Apply(*option, "auto", result_.options);
    } else if (const auto value = Next_Argument(*option)) {
      result_.error = Apply(*option, *value, result_.options);
    }
  }

  void Take_Short_Group(const std::string& group) {
    // Letters without a value are applied one by one until one takes a value. In "nw80", n is
    // applied and the loop goes on; w then takes "80" and the group is done.
    for (size_t i = 0; i < group.size() && result_.error.empty(); ++i) {
      const Option_Definition* option = Find_Short(group[i]);
      if (!option) {
        result_.error = Format(_("unknown option '%s'"), {std::string("-") + group[i]});
        return;
      }
      if (!option->value_name) {
        result_.error = Apply(*option, {}, result_.options);
        continue;
      }
      // The rest of the group is the value; without a rest, the next argument.
      if (i + 1 < group.size()) {
        // All that follows the letter is the value, even letters that are options themselves:
        // "-wn" asks for a width of "n", which Apply refuses. An "=" is not dropped either, so
        // "-w=80" fails on "=80".
        result_.error = Apply(*option, group.substr(i + 1), result_.options);
      } else if (const auto value = Next_Argument(*option)) {
        result_.error = Apply(*option, *value, result_.options);
      }
      // Leaves the group after the first option with a value, as the rest of the text has been
      // used up; going on would read the 8 of "-w80" as an option.
      return;
    }
  }

  // Expects index_ to be at the option's own argument. The next one is taken whatever it looks
  // like, so "-c -5" gives a correction of -5.
  std::optional<std::string> Next_Argument(const Option_Definition& option) {
    if (index_ + 1 >= args_.size()) {
      result_.error = Format(_("%s needs a value"), {Display_Name(option)});
      return std::nullopt;
    }
    // Moving index_ itself keeps Run from reading the value a second time as a picture or an
    // option.
    return args_[++index_];
  }

  // Only a reference is held, so the caller's vector must live as long as the parser.
  const std::vector<std::string>& args_;
  size_t index_ = 0;
  Parse_Result result_;
};

}  // namespace

const char* Format_Name(Output_Format format) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a format added later. Text leaves the switch for the return at the end.
  switch (format) {
    case Output_Format::Html:
      return "html";
    case Output_Format::Svg:
      return "svg";
    case Output_Format::Png:
      return "png";
    case Output_Format::Text:
      break;
  }
  return "text";
}

Parse_Result Parse_Cli_Options(const std::vector<std::string>& args) { return Parser(args).Run(); }

Output_Format Format_Of(const Cli_Options& options) {
  // An explicit --format wins over the file's extension: "--format svg -o cat.png" gives SVG.
  if (options.format) return *options.format;
  if (!options.output) return Output_Format::Text;
  const std::string& path = *options.output;
  const size_t dot = path.rfind('.');
  // A dot counts only in the last part of the path: in "art.d/cat" a slash follows the last dot,
  // so the name has no extension and the format is text.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return Output_Format::Text;
  // Lowered so that "cat.PNG" gives png. An extension not known here, or an empty one after a
  // final dot, falls through to text.
  const std::string extension = Lower(path.substr(dot + 1));
  if (extension == "html" || extension == "htm") return Output_Format::Html;
  if (extension == "svg") return Output_Format::Svg;
  if (extension == "png") return Output_Format::Png;
  return Output_Format::Text;
}

namespace {

constexpr size_t Help_Column = 25;  // where the options' descriptions start

// "  -w, --width N" or "      --seed N", padded to the descriptions' column.
std::string Option_Label(const Option_Definition& option) {
  // "  -w, " is six characters long, and six spaces stand in for it when there is no short form,
  // so the long names line up.
  std::string label = option.short_name ? std::string("  -") + option.short_name + ", " : std::string(6, ' ');
  label += std::string("--") + option.long_name;
  if (option.value_name) {
    // "--color[=WHEN]": a value that may be left out is joined by "=" alone.
    label += option.value_optional ? std::string("[=") + option.value_name + "]"
                                   : std::string(" ") + option.value_name;
  }
  // Pads to column 25 with at least two spaces between label and description: "  -w, --width N"
  // has 15 characters and gets 10. A label of 24 or more would leave too little room, so its
  // description starts on the next line.
  label += label.size() < Help_Column - 1 ? std::string(Help_Column - label.size(), ' ') : "\n" + std::string(Help_Column, ' ');
  return label;
}

std::string Option_Help(const Option_Definition& option) {
  std::string text = Option_Label(option);
  // The indent is added after each line break of the translated text, so a translation may break
  // its lines in other places, or have more of them, and still line up.
  for (const char c : std::string_view(_(option.help))) {
    text += c;
    if (c == '\n') text += std::string(Help_Column, ' ');
  }
  return text + "\n";
}

}  // namespace

// The options' part is built from Known_Options in table order, so a new row shows up without a
// change here. Each fixed passage is translated as a whole, and the blank lines between them are
// added outside the translated text.
std::string Usage_Text() {
  std::string text = _("Usage: glyphora [options] [PICTURE...]\n"
                       "Turns a picture into Japanese text art: one full-width character per pixel of\n"
                       "the picture scaled to the line width, drawn from 41 levels of ink density.\n"
                       "PICTURE is a BMP, GIF, JPEG, PNG or WebP file, or - for standard input;\n"
                       "without it the built-in sample picture is used.\n");
  text += "\n";
  text += _("Options:\n");
  for (const Option_Definition& option : Known_Options) text += Option_Help(option);
  text += "\n";
  text += _("The first line records the picture and the settings; every line of the text\n"
            "ends with CR LF.\n");
  text += "\n";
  text += _("Several pictures are converted in the order given, each with its header; a\n"
            "picture that cannot be read is reported and the others still converted (exit\n"
            "status 1). With more than one, a progress line is shown on standard error\n"
            "when it is a terminal.\n");
  return text;
}

int Width_For_Terminal(std::optional<int> columns) {
  if (!columns || *columns <= 0) return Line_Width_Default;
  // A full-width character takes two columns, hence the halving, which rounds down: 100 columns
  // give 50 characters and 81 give 40. The result is then held to the limits of -w: 30 columns
  // give 15, raised to 20, and 400 give 200, cut to 160.
  return std::clamp(*columns / 2, Line_Width_Min, Line_Width_Max);
}

}  // namespace glyphora::cli
