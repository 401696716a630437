// CFile: facts about one file or folder, asked of the system's file search.
//
// Errors (CError, source "<program>.CFile"):
//   0x8004440D "Object not properly initialized. Set the PathFileName property
//              to a non-empty value first"   Size, Contents, FilePath of an empty path
//   0x8004440E "Invalid file name"           PathFileName set to ""
//   0x8004440F "File not found"              Size, Contents, Attributes of a missing entry
//   0x80044413 "CFile component failure"     anything else (a file that cannot be read,
//                                            a size beyond 32 bits)
#pragma once

#include <cstdint>
#include <string>

namespace mw {

class CFile {
 public:
  void Init(const std::string& pathFileName) { path_ = pathFileName; }

  const std::string& PathFileName() const { return path_; }
  void SetPathFileName(const std::string& pathFileName);

  // False for an empty path; otherwise whether the search finds an entry (a
  // folder counts; a path with wildcards counts when anything matches).
  bool Exists() const;
  // The length in bytes.
  std::int32_t Size() const;
  // The file as lines (ending at CR LF or a lone CR) joined by CR LF, without
  // a line break after the last line; a text file in UTF-8 (TextFileToUtf8),
  // rich text as its bytes (it names its own code page).
  std::string Contents(bool richText = false) const;
  // The attribute bits of the entry found (platform::FileAttribute); 0 for an
  // empty path.
  std::uint32_t Attributes() const;
  // The path up to its last backslash (exclusive); the whole path when it
  // ends with one or has none.
  std::string FilePath() const;

  // True when name, trimmed of blanks, names an existing folder. Roots ("C:",
  // "C:\", "\\server\share", and a lone backslash) count when anything is in
  // them; other names when the entry found is a directory.
  static bool IsFolder(const std::string& name);

 private:
  void RequirePath() const;

  std::string path_;
};

}  // namespace mw
