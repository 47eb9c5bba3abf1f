// Where the front end's bytes go: a file descriptor (the program's standard
// output and error) or a C++ stream (files written with -o, and tests). The
// program itself writes through descriptors, so that a conversion to standard
// output never sets up the C++ stream library's locale, which took longer
// than the rest of converting a small picture.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace glyphora::cli {

class Byte_Sink {
 public:
  virtual ~Byte_Sink() = default;
  // False once anything could not be written.
  virtual bool Write(std::string_view bytes) = 0;
  virtual bool Flush() = 0;
  // The width in columns of the terminal the bytes go to; nothing when they
  // do not go to a terminal.
  virtual std::optional<int> Terminal_Columns() const { return std::nullopt; }
  // Its height in rows, likewise (-w fit).
  virtual std::optional<int> Terminal_Rows() const { return std::nullopt; }
  // Whether the bytes go to a terminal (--color=auto, and no PNG there).
  virtual bool Is_Terminal() const { return false; }
};

// Buffers and writes to a descriptor it does not own. The buffer is taken
// once and reused, and a write larger than it goes straight through.
class Descriptor_Sink : public Byte_Sink {
 public:
  explicit Descriptor_Sink(int fd);
  ~Descriptor_Sink() override { Flush(); }
  Descriptor_Sink(const Descriptor_Sink&) = delete;
  Descriptor_Sink& operator=(const Descriptor_Sink&) = delete;

  bool Write(std::string_view bytes) override;
  bool Flush() override;
  std::optional<int> Terminal_Columns() const override;
  std::optional<int> Terminal_Rows() const override;
  bool Is_Terminal() const override;

 private:
  bool Write_All(std::string_view bytes);

  int fd_;
  std::string pending_;
  bool failed_ = false;
};

// Keeps the bytes in memory: one picture's art or messages among several,
// held until their turn to go out.
class String_Sink : public Byte_Sink {
 public:
  bool Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return true;
  }
  bool Flush() override { return true; }
  const std::string& Bytes() const { return bytes_; }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

class Stream_Sink : public Byte_Sink {
 public:
  explicit Stream_Sink(std::ostream& out) : out_(out) {}
  bool Write(std::string_view bytes) override;
  bool Flush() override;

 private:
  std::ostream& out_;
};

}  // namespace glyphora::cli
