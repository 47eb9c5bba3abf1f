// Command-line parsing in the usual style: short options may be grouped and
// take their value attached or as the next argument (-w 80, -w80, -nw80); long
// options take it after "=" or as the next argument; "--" ends the options.
#include "cli/cli_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace glyphora::cli {

namespace {

struct Option_Definition {
  char short_name;  // 0: long form only
  const char* long_name;
  bool takes_value;
};

constexpr Option_Definition Known_Options[] = {
    {'w', "width", true},  {'c', "correction", true}, {'n', "negative", false},
    {'o', "output", true}, {0, "encoding", true},     {0, "seed", true},
    {'h', "help", false},  {0, "version", false},      {0, "fine", false},
    {0, "font", true},
};

const Option_Definition* Find_Short(char name) {
  for (const auto& option : Known_Options) {
    if (option.short_name == name) return &option;
  }
  return nullptr;
}

const Option_Definition* Find_Long(std::string_view name) {
  for (const auto& option : Known_Options) {
    if (name == option.long_name) return &option;
  }
  return nullptr;
}

std::string Display_Name(const Option_Definition& option) {
  return std::string("--") + option.long_name;
}

// A whole decimal number in [low, high], the whole text and nothing else.
std::optional<long long> Whole_Number(const std::string& text, long long low, long long high) {
  long long value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last || value < low || value > high)
    return std::nullopt;
  return value;
}

std::string Range_Text(long long low, long long high) {
  return "from " + std::to_string(low) + " to " + std::to_string(high);
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Stores one option's value; the error text when it is not acceptable.
std::string Apply(const Option_Definition& option, const std::string& value, Cli_Options& options) {
  const std::string name = option.long_name;
  if (name == "width") {
    const auto n = Whole_Number(value, Line_Width_Min, Line_Width_Max);
    if (!n) return "--width must be a whole number " + Range_Text(Line_Width_Min, Line_Width_Max) + ", not '" + value + "'";
    options.width = static_cast<int>(*n);
  } else if (name == "correction") {
    const auto n = Whole_Number(value, Correction_Min, Correction_Max);
    if (!n) return "--correction must be a whole number " + Range_Text(Correction_Min, Correction_Max) + ", not '" + value + "'";
    options.correction = static_cast<int>(*n);
  } else if (name == "seed") {
    const auto n = Whole_Number(value, 0, Seed_Max);
    if (!n) return "--seed must be a whole number " + Range_Text(0, Seed_Max) + ", not '" + value + "'";
    options.seed = static_cast<uint32_t>(*n);
  } else if (name == "encoding") {
    const std::string lower = Lower(value);
    if (lower == "utf-8" || lower == "utf8") {
      options.encoding = Encoding::Utf8;
    } else if (lower == "cp932") {
      options.encoding = Encoding::Cp932;
    } else {
      return "--encoding must be utf-8 or cp932, not '" + value + "'";
    }
  } else if (name == "output") {
    if (value.empty()) return "--output needs a file name";
    options.output = value;
  } else if (name == "font") {
    if (value.empty()) return "--font needs a font file";
    options.font = value;
    options.fine = true;
  } else if (name == "fine") {
    options.fine = true;
  } else if (name == "negative") {
    options.negative = true;
  } else if (name == "help") {
    options.help = true;
  } else if (name == "version") {
    options.version = true;
  }
  return {};
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  Parse_Result Run() {
    bool options_ended = false;
    for (index_ = 0; index_ < args_.size() && result_.error.empty(); ++index_) {
      const std::string& arg = args_[index_];
      if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
        Take_Picture(arg);
      } else if (arg == "--") {
        options_ended = true;
      } else if (arg.rfind("--", 0) == 0) {
        Take_Long(arg.substr(2));
      } else {
        Take_Short_Group(arg.substr(1));
      }
    }
    return result_;
  }

 private:
  void Take_Picture(const std::string& arg) {
    if (result_.options.picture) {
      result_.error =
          "only one picture can be given ('" + *result_.options.picture + "' and '" + arg + "')";
      return;
    }
    result_.options.picture = arg;
  }

  void Take_Long(const std::string& body) {
    const size_t equals = body.find('=');
    const std::string name = body.substr(0, equals);
    const Option_Definition* option = Find_Long(name);
    if (!option) {
      result_.error = "unknown option '--" + name + "'";
      return;
    }
    if (!option->takes_value) {
      if (equals != std::string::npos) {
        result_.error = Display_Name(*option) + " takes no value";
        return;
      }
      result_.error = Apply(*option, {}, result_.options);
      return;
    }
    if (equals != std::string::npos) {
      result_.error = Apply(*option, body.substr(equals + 1), result_.options);
    } else if (const auto value = Next_Argument(*option)) {
      result_.error = Apply(*option, *value, result_.options);
    }
  }

  void Take_Short_Group(const std::string& group) {
    for (size_t i = 0; i < group.size() && result_.error.empty(); ++i) {
      const Option_Definition* option = Find_Short(group[i]);
      if (!option) {
        result_.error = std::string("unknown option '-") + group[i] + "'";
        return;
      }
      if (!option->takes_value) {
        result_.error = Apply(*option, {}, result_.options);
        continue;
      }
      // The rest of the group is the value; without a rest, the next argument.
      if (i + 1 < group.size()) {
        result_.error = Apply(*option, group.substr(i + 1), result_.options);
      } else if (const auto value = Next_Argument(*option)) {
        result_.error = Apply(*option, *value, result_.options);
      }
      return;
    }
  }

  std::optional<std::string> Next_Argument(const Option_Definition& option) {
    if (index_ + 1 >= args_.size()) {
      result_.error = Display_Name(option) + " needs a value";
      return std::nullopt;
    }
    return args_[++index_];
  }

  const std::vector<std::string>& args_;
  size_t index_ = 0;
  Parse_Result result_;
};

}  // namespace

Parse_Result Parse_Cli_Options(const std::vector<std::string>& args) { return Parser(args).Run(); }

std::string Usage_Text() {
  return "Usage: glyphora [options] [PICTURE]\n"
         "Turns a picture into Japanese text art: one full-width character per pixel of\n"
         "the picture scaled to the line width, drawn from 41 levels of ink density.\n"
         "PICTURE is a BMP, GIF, JPEG or PNG file, or - for standard input; without it\n"
         "the built-in sample picture is used.\n"
         "\n"
         "Options:\n"
         "  -w, --width N          characters per line, 20 to 160 (default 60)\n"
         "  -c, --correction N     brightness correction, -30 (darker) to 30 (brighter),\n"
         "                         default 0\n"
         "  -n, --negative         swap light and dark\n"
         "  -o, --output FILE      write to FILE instead of standard output\n"
         "      --encoding ENC     utf-8 (default) or cp932\n"
         "      --seed N           start value of the character generator, 0 to 16777215\n"
         "                         (default 327680, the same text on every run)\n"
         "      --fine             fine text art: each character chosen by its measured\n"
         "                         ink and shape, tones spread by error diffusion\n"
         "                         (no chance involved; --seed changes nothing)\n"
         "      --font FILE        with --fine (implied): choose the characters for the\n"
         "                         font the text will be read in, a TrueType or OpenType\n"
         "                         file (FILE:N for the Nth font of a collection, from 0);\n"
         "                         measured once, then kept in ~/.cache/glyphora\n"
         "  -h, --help             show this help and exit\n"
         "      --version          show the version and exit\n"
         "\n"
         "The first line records the picture and the settings; every line ends with CR LF.\n";
}

}  // namespace glyphora::cli
