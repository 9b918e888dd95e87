// The messages of the framework's remote test mode, shared by the server inside
// VepCore.dll and the test client: one request, one reply, each a frame of a 32-bit
// length and a payload of fixed fields and UTF-8 texts (little-endian). Requests and
// replies carry a sequence number so that a client that gave up waiting for one reply
// can tell it from the next.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace vepremote {

// The environment variable that turns the remote mode on; its value is the pipe's
// name below \\.\pipe\ (letters, digits, '-', '_' and '.', at most kMaxPipeName).
constexpr const wchar_t* kRemoteVariable = L"VEP_TEST_REMOTE";
constexpr size_t kMaxPipeName = 128;
// A frame larger than this is refused (and the connection dropped): no command needs it.
constexpr uint32_t kMaxFrame = 1u << 20;

enum class Command : uint32_t {
  Ping = 1,        // -> value: the process id
  ListWindows,     // -> text: one line per surface "window\tvisible\tskin", oldest first
  FindSkinWindow,  // text0 skin -> value: window or 0
  WaitSkinWindow,  // text0 skin, number0 1 = must be visible -> value: window (waits timeout)
  Click,           // window, text0 element
  RightClick,
  Hover,
  SetEditText,     // text0 element, text1 the text
  ChooseRow,       // text0 element, number0 row
  ChooseMenuItem,  // text0 menu, text1 item
  DragScroll,      // text0 element, number0 position
  GetText,         // text0 element -> text
  IsVisible,       // text0 element -> value 0/1
  IsEnabled,
  GetCheck,      // -> value: check state, or 1/0 for a radio button
  RenderWindow,  // text0 BMP path
  CloseWindow,   // posts WM_CLOSE and lets it be handled
  // Native child windows: number0 control id, or 0 and text0 the element over which
  // the child lies (0 and no element: the window itself).
  NativeText,     // -> text (WM_GETTEXT)
  ListCount,      // -> value: rows of a list view
  ListItemText,   // number1 row, number2 column -> text
  ListSelectRow,  // number1 row (-1: none)
  ListSetCheck,   // number1 row, number2 1/0
  ListGetCheck,   // number1 row -> value 1/0 (-1: the row has no check box)
  ListSelection,  // -> text: selected rows, comma-separated
  WindowState,    // window -> value: bit 1 exists, 2 visible, 4 enabled
  // Native top-level windows (message boxes, common dialogs). Their commands are
  // carried by a skinned window of the same thread.
  NativeWindows,     // -> text: one line per shown one "window\tclass\ttitle"
  WaitNativeWindow,  // text0 class, text1 title (either may be empty) -> value: window
  NativeChildren,    // window -> text: one line per child "id\tclass\tvisible\ttext"
  NativeClick,       // number0 control id of a button (BM_CLICK)
  NativeSetText,     // number0 control id, or text0 element; text1 the text (WM_SETTEXT)
  ListClickRow,      // number1 row, number2 0 label, 1 check box, 2 double click on the label
};

enum Status : int32_t {
  kOk = 0,
  kNoWindow = 1,   // no such window, or it is gone
  kNoElement = 2,  // no such element or native child on the window
  kRefused = 3,    // the element exists but cannot do it (hidden, not laid out, wrong kind, row out of range)
  kTimeout = 4,    // the window's thread did not answer in time
  kBadRequest = 5,
  kFailed = 6,  // the operation itself failed (file not written, ...)
};

struct Request {
  uint32_t seq = 0;
  Command command = Command::Ping;
  uint32_t timeoutMs = 5000;  // how long the server waits for the window's thread
  uint64_t window = 0;
  int32_t number[3] = {0, 0, 0};
  std::string text[2];
};

struct Reply {
  uint32_t seq = 0;
  int32_t status = kOk;
  int64_t value = 0;
  std::string text;  // the answer's text, or the error's message
};

// ---------------------------------------------------------------------------------
// Encoding.

namespace wire {

inline void Put(std::string* out, const void* data, size_t size) { out->append(static_cast<const char*>(data), size); }
template <class T>
void PutValue(std::string* out, T value)
{
  Put(out, &value, sizeof value);
}
inline void PutText(std::string* out, const std::string& text)
{
  PutValue<uint32_t>(out, static_cast<uint32_t>(text.size()));
  out->append(text);
}

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  template <class T>
  bool Value(T* value)
  {
    if (bytes_.size() - at_ < sizeof(T))
      return false;
    std::memcpy(value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool Text(std::string* text)
  {
    uint32_t size;
    if (!Value(&size) || bytes_.size() - at_ < size)
      return false;
    text->assign(bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

}  // namespace wire

inline std::string Encode(const Request& r)
{
  std::string out;
  wire::PutValue(&out, r.seq);
  wire::PutValue(&out, static_cast<uint32_t>(r.command));
  wire::PutValue(&out, r.timeoutMs);
  wire::PutValue(&out, r.window);
  for (int32_t n : r.number)
    wire::PutValue(&out, n);
  for (const std::string& t : r.text)
    wire::PutText(&out, t);
  return out;
}

inline bool Decode(const std::string& bytes, Request* r)
{
  wire::Reader in(bytes);
  uint32_t command;
  if (!in.Value(&r->seq) || !in.Value(&command) || !in.Value(&r->timeoutMs) || !in.Value(&r->window)) {
    return false;
  }
  r->command = static_cast<Command>(command);
  for (int32_t& n : r->number) {
    if (!in.Value(&n))
      return false;
  }
  for (std::string& t : r->text) {
    if (!in.Text(&t))
      return false;
  }
  return in.AtEnd();
}

inline std::string Encode(const Reply& r)
{
  std::string out;
  wire::PutValue(&out, r.seq);
  wire::PutValue(&out, r.status);
  wire::PutValue(&out, r.value);
  wire::PutText(&out, r.text);
  return out;
}

inline bool Decode(const std::string& bytes, Reply* r)
{
  wire::Reader in(bytes);
  return in.Value(&r->seq) && in.Value(&r->status) && in.Value(&r->value) && in.Text(&r->text) && in.AtEnd();
}

// ---------------------------------------------------------------------------------
// Texts.

inline std::string ToUtf8(const std::wstring& text)
{
  if (text.empty())
    return std::string();
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
  return out;
}

inline std::wstring FromUtf8(const std::string& text)
{
  if (text.empty())
    return std::wstring();
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size);
  return out;
}

// A pipe name a test may choose: nothing that could leave the pipe namespace.
inline bool IsValidPipeName(const std::wstring& name)
{
  if (name.empty() || name.size() > kMaxPipeName)
    return false;
  for (wchar_t c : name) {
    const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
                    c == L'_' || c == L'.';
    if (!ok)
      return false;
  }
  return true;
}

inline std::wstring PipePath(const std::wstring& name) { return L"\\\\.\\pipe\\" + name; }

}  // namespace vepremote
