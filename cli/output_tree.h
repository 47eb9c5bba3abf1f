// -O's folder and the files written into it, each whole or not at all.
//
// The names below the folder come from the pictures' names, so nothing is
// made or written through a symbolic link below it: every folder on the way
// is opened relative to the one before, without following a link, and the
// file itself is a new temporary file that takes its name by rename, which
// replaces a link of that name rather than writing where it leads. Only the
// folder named with -O may itself be a link, as the user named it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "cli/byte_sink.h"

namespace glyphora::cli {

class Output_Folder {
 public:
  // Opens the folder, making it and any folders above it that are missing.
  static std::unique_ptr<Output_Folder> Open(const std::string& path, std::string& error);
  ~Output_Folder();
  Output_Folder(const Output_Folder&) = delete;
  Output_Folder& operator=(const Output_Folder&) = delete;

  int Descriptor() const { return fd_; }
  // "DIR/name", for messages.
  std::string Shown(const std::string& below) const;
 private:
  Output_Folder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

// One file below the folder, made when the first bytes come, so that a
// picture that cannot be read leaves nothing behind, not even a folder.
class Output_File : public Byte_Sink {
 public:
  Output_File(const Output_Folder& folder, std::string below) : folder_(folder), below_(std::move(below)) {}
  ~Output_File() override;
  Output_File(const Output_File&) = delete;
  Output_File& operator=(const Output_File&) = delete;

  bool Write(std::string_view bytes) override;
  bool Flush() override;
  // Everything written: the file takes its name. False with the reason.
  bool Commit(std::string& error);
  // The reason a write failed, or empty.
  const std::string& Failure() const { return failure_; }

 private:
  bool Open();
  bool Write_All(std::string_view bytes);
  void Discard();

  const Output_Folder& folder_;
  std::string below_;
  int parent_ = -1;  // the folder the file goes into
  int fd_ = -1;
  std::string name_, temporary_;
  std::string pending_;
  std::string failure_;
};

}  // namespace glyphora::cli
