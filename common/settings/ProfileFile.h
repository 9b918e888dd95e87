// Writing keys of a profile file (the INI text the private-profile functions
// read) as every stored file is written (StoredFileWrite.h): the whole old
// file is read, the keys are changed in it and the whole new file is put in
// place of the old one, so a write the disk refuses leaves the old file as it
// was and a link at the name is replaced, never followed. Every line the keys
// do not touch (other sections, other writers' keys, comments) stays byte for
// byte; the file keeps its encoding (its byte-order mark, or none).
//
// Threads: any; each call is on its own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// How a profile file's text is stored: what its first bytes say, as the
// private-profile functions tell it.
enum class ProfileEncoding {
  kAnsi,     // no byte-order mark: the system's code page
  kUtf8,     // EF BB BF
  kUtf16Le,  // FF FE
  kUtf16Be,  // FE FF
};

// One key to set: section and key as the profile functions match them
// (letter case aside); no value removes the key.
struct ProfileKeyValue {
  std::wstring section;
  std::wstring key;
  std::wstring value;
  bool remove = false;
};

// The profile text of a file and the changes asked of it.
class CProfileText {
 public:
  // The file's whole bytes; an empty file (or none) is a new one, stored in
  // newFileEncoding (with its byte-order mark).
  CProfileText(const std::string& bytes, ProfileEncoding newFileEncoding);

  // Sets the key's value in the first section of the name, after the last
  // line of that section, or in a new section at the end. False for a
  // section, key or value that no profile line can hold (a line break, a
  // key with "=" or a section with "]": ERROR_INVALID_DATA in *error; a
  // character the file's code page cannot hold: ERROR_NO_UNICODE_TRANSLATION):
  // the text is then unchanged.
  bool Set(const ProfileKeyValue& change, DWORD* error = nullptr);
  // The whole file as it is now.
  std::string Bytes() const;
  ProfileEncoding Encoding() const { return m_encoding; }

 private:
  struct Line {
    std::string stored;  // the line's bytes without its end
    std::string end;     // "\r\n", "\n" in the file's units, or none (the last line)
    std::wstring text;   // the line read as text
  };
  std::string Encode(const std::wstring& text) const;
  std::wstring Decode(const std::string& bytes) const;
  Line MakeLine(const std::wstring& text) const;

  ProfileEncoding m_encoding = ProfileEncoding::kAnsi;
  std::string m_mark;  // the byte-order mark as stored
  std::vector<Line> m_lines;
};

// The value WritePrivateProfileStruct stores for bytes: two upper-case
// hexadecimal digits a byte, then two of the bytes' sum modulo 256.
std::wstring ProfileStructValue(const void* data, size_t size);

// Reads the whole file at path into bytes; a file that does not exist reads
// as none (true, bytes empty). False, with the system's code in *error when
// given, for a file that is there but cannot be read: its keys are not to be
// written over then.
bool ReadProfileFileBytes(const wchar_t* path, std::string& bytes, DWORD* error = nullptr);

// The whole new file for path with the changes made: what WriteProfileKeys
// would put in place. 0 (with the system's code in *error) when the old file
// cannot be read or a change cannot be stored.
int BuildProfileFileBytes(const wchar_t* path, const std::vector<ProfileKeyValue>& changes,
                          ProfileEncoding newFileEncoding, std::string& bytes, DWORD* error = nullptr);
// Makes the changes in the file at path, in a new file put in place whole
// (WriteStoredFile). 1 when the new file is in place; 0 otherwise, the old
// file as it was, with the system's code in *error when given.
int WriteProfileKeys(const wchar_t* path, const std::vector<ProfileKeyValue>& changes, ProfileEncoding newFileEncoding,
                     DWORD* error = nullptr);
