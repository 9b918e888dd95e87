// The pipe to the program under test and the typed commands (VepRemote.h).
#include "VepRemote.h"

#include "RemoteProtocol.h"

namespace vepremote {

// One request in the making, with what the error message says about it.
struct RemoteProgram::Call {
  // Keeps the bare pointer, so callName must outlive the call; the callers here pass string
  // literals.
  Call(const char* callName, Command command) : name(callName)
  {
    request.command = command;
    // Only these commands may take a broken pipe as success, see the end of Send. For the rest, a
    // program that goes away is an error.
    switch (command) {
      case Command::Click:
      case Command::RightClick:
      case Command::ChooseMenuItem:
      case Command::CloseWindow:
      case Command::NativeClick:
        mayEndProgram = true;
        break;
      default:
        break;
    }
  }
  // Only the handle addresses the window in the request; the skin name serves the error text.
  // Returning *this lets the setters be chained.
  Call& On(const Window& w)
  {
    request.window = w.handle;
    where = ToUtf8(w.skin);
    return *this;
  }
  // Takes text[0] and leaves the numbers free, so callers put further text in text[1] and a row or
  // position in number[0].
  Call& Element(const std::string& element)
  {
    request.text[0] = element;
    what = element;
    return *this;
  }
  // Takes both number[0] and text[0], so further arguments start at number[1] and text[1]. An id
  // of 0 means that the control is named by its element, and the error text then shows that name.
  Call& Native(const NativeRef& ref)
  {
    request.number[0] = ref.id;
    request.text[0] = ref.element;
    what = ref.id ? "control " + std::to_string(ref.id) : ref.element;
    return *this;
  }
  // Builds the prefix of the error messages: name "Click", what "ok" and where "main" give "Click
  // ok on main". Empty parts are left out together with their joining words.
  std::string Describe() const
  {
    std::string d = name;
    if (!what.empty())
      d += " " + what;
    if (!where.empty())
      d += " on " + where;
    return d;
  }
  const char* name;
  Request request;
  std::string where, what;
  // Input may end the program (a click on Exit, closing the main window); when it
  // does, that is the call's answer, and the next call reports the program ended.
  bool mayEndProgram = false;
};

namespace {

// Waits for an overlapped operation; false after the time-out (the operation is
// cancelled and finished, so its buffer may go).
bool Finish(HANDLE pipe, OVERLAPPED* o, DWORD timeoutMs, DWORD* transferred, DWORD* error)
{
  *error = 0;
  if (WaitForSingleObject(o->hEvent, timeoutMs) != WAIT_OBJECT_0) {
    // The system may still write to the buffer and the OVERLAPPED, which live on the caller's
    // stack, until the operation has ended. Hence the blocking GetOverlappedResult after the
    // cancel. It also reports bytes that arrived just before the cancel, which ReadSome keeps.
    CancelIo(pipe);
    GetOverlappedResult(pipe, o, transferred, TRUE);
    *error = ERROR_TIMEOUT;
    return false;
  }
  if (!GetOverlappedResult(pipe, o, transferred, FALSE)) {
    *error = GetLastError();
    return false;
  }
  return true;
}

}  // namespace

// Start must have set the process, its id and the pipe name before this runs. Whatever is thrown
// here makes Start stop the program.
void RemoteProgram::Connect(DWORD timeoutMs)
{
  // One manual-reset event serves reads and writes alike, because Send finishes its write before
  // it begins to read. It is made once and kept for later connections.
  if (!ioEvent_)
    ioEvent_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const DWORD start = GetTickCount();
  for (;;) {
    // Opening fails until the program has made its pipe, so it is tried again every 20 ms. Without
    // the overlapped flag, reads and writes would block and no time-out could be kept.
    pipe_.Reset(CreateFileW(PipePath(pipeName_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED, nullptr));
    if (pipe_)
      break;
    // Checked before the time-out, so that a program that died early is reported with its exit
    // code at once instead of after the whole wait.
    if (!IsRunning()) {
      throw RemoteError(-1, "Start: " + ToUtf8(programName_) + " ended with exit code " + std::to_string(ExitCode()) +
                                " before the test could connect to it");
    }
    if (GetTickCount() - start >= timeoutMs) {
      throw RemoteError(-1, "Start: " + ToUtf8(programName_) + " served no test pipe within " +
                                std::to_string(timeoutMs) + " ms (does it load VepCore.dll?)");
    }
    Sleep(20);
  }
  // Bytes left from an earlier connection would be taken for the start of the first reply and put
  // every later frame out of step.
  received_.clear();
  // The ping's answer must be the id of the process that Start created; otherwise the pipe belongs
  // to some other process and is dropped before any command goes to it.
  Call ping("Start", Command::Ping);
  if (Send(ping).value != static_cast<int64_t>(processId_)) {
    Disconnect();
    throw RemoteError(-1, "Start: the test pipe is served by another process");
  }
}

// Drops half-received replies along with the pipe. The process is left alone, so a later Send
// finds no pipe and reports through ThrowEnded.
void RemoteProgram::Disconnect()
{
  pipe_.Close();
  received_.clear();
}

// Never returns: it throws either that the program ended, with its exit code, or that only the
// pipe broke. An error of 0 is left out of the message.
void RemoteProgram::ThrowEnded(const std::string& doing, DWORD error)
{
  WaitForSingleObject(process_.Get(), 2000);  // the pipe breaks a little before the process is gone
  if (!IsRunning()) {
    throw RemoteError(-1,
                      doing + ": " + ToUtf8(programName_) + " ended (exit code " + std::to_string(ExitCode()) + ")");
  }
  throw RemoteError(
      -1, doing + ": the test pipe broke" + (error ? " (error " + std::to_string(error) + ")" : std::string()));
}

// Appends whatever arrives to received_, which may be part of a frame or several frames. False
// means that nothing was added, and the reason is then in GetLastError: ERROR_TIMEOUT when the
// time ran out, another code when the pipe failed.
bool RemoteProgram::ReadSome(DWORD timeoutMs)
{
  char buffer[16 * 1024];
  OVERLAPPED o{};
  o.hEvent = ioEvent_.Get();
  ResetEvent(ioEvent_.Get());
  DWORD got = 0, error = 0;
  if (!ReadFile(pipe_.Get(), buffer, sizeof buffer, &got, &o)) {
    if (GetLastError() != ERROR_IO_PENDING)
      return false;
    const bool done = Finish(pipe_.Get(), &o, timeoutMs, &got, &error);
    // Appended before the outcome is looked at: a read that completed while it was being cancelled
    // has taken its bytes out of the pipe, and losing them would break the framing.
    received_.append(buffer, got);
    if (got > 0)
      return true;
    // A read that completes with no bytes sets no error of its own, so it is reported as a broken
    // pipe. Send would otherwise act on a stale code.
    SetLastError(done ? ERROR_BROKEN_PIPE : error);
    return false;
  }
  received_.append(buffer, got);
  if (got == 0)
    SetLastError(ERROR_BROKEN_PIPE);
  return got > 0;
}

// Sends one request and waits for the reply with the same sequence number. A reply with a failing
// status becomes a RemoteError carrying that status, and the connection stays usable; a malformed
// reply or a failed read closes it.
RemoteProgram::Answer RemoteProgram::Send(Call& call)
{
  const std::string doing = call.Describe();
  if (!process_)
    throw RemoteError(-1, doing + ": no program was started");
  if (!pipe_)
    ThrowEnded(doing);
  Request& request = call.request;
  request.seq = ++seq_;
  // The two waiting commands bring the caller's own time-out; for the others, whatever the request
  // held is replaced by the common one.
  if (request.command != Command::WaitSkinWindow && request.command != Command::WaitNativeWindow) {
    request.timeoutMs = commandTimeoutMs_;
  }

  std::string frame;
  const std::string payload = Encode(request);
  // A frame is a 32-bit length followed by that many bytes of payload; the length does not count
  // itself.
  wire::PutValue<uint32_t>(&frame, static_cast<uint32_t>(payload.size()));
  frame += payload;
  OVERLAPPED o{};
  o.hEvent = ioEvent_.Get();
  ResetEvent(ioEvent_.Get());
  DWORD written = 0, error = 0;
  if (!WriteFile(pipe_.Get(), frame.data(), static_cast<DWORD>(frame.size()), &written, &o)) {
    if (GetLastError() != ERROR_IO_PENDING)
      ThrowEnded(doing, GetLastError());
    if (!Finish(pipe_.Get(), &o, 5000, &written, &error))
      ThrowEnded(doing, error);
  }

  // The server gives up on the window's thread after the request's time-out; the
  // client waits a little longer for that answer.
  const DWORD limit = request.timeoutMs + 3000;
  // The time spent is an unsigned difference, which stays right when the tick count wraps: from
  // 0xFFFFFFF0 to 0x10 is 32 ms. With a request time-out of 10000, the limit is 13000 ms, counted
  // from the end of the write.
  const DWORD start = GetTickCount();
  for (;;) {
    // Handles the frames already complete before reading more, since one read may bring several.
    while (received_.size() >= sizeof(uint32_t)) {
      uint32_t size;
      memcpy(&size, received_.data(), sizeof size);
      // Checked before waiting for the body, as a nonsense length would otherwise keep the loop
      // collecting bytes until the time-out. The stream cannot be brought back into step, so the
      // pipe is closed.
      if (size > kMaxFrame) {
        Disconnect();
        throw RemoteError(-1, doing + ": the program sent a malformed reply");
      }
      // The frame is still incomplete: a body of 5 bytes needs 9 in the buffer, so with 8 the loop
      // goes back to reading.
      if (received_.size() < sizeof size + size)
        break;
      const std::string body = received_.substr(sizeof size, size);
      // Removed before decoding and matching, so that skipping a late answer moves on to the next
      // frame.
      received_.erase(0, sizeof size + size);
      Reply reply;
      if (!Decode(body, &reply)) {
        Disconnect();
        throw RemoteError(-1, doing + ": the program sent a malformed reply");
      }
      if (reply.seq != request.seq)
        continue;  // the late answer of a call given up on
      if (reply.status != kOk)
        throw RemoteError(reply.status, doing + ": " + reply.text);
      return {reply.value, reply.text};
    }
    const DWORD spent = GetTickCount() - start;
    if (spent >= limit) {
      // The pipe stays open here. If the answer comes after all, the next call skips it by its
      // sequence number.
      throw RemoteError(kTimeout, doing + ": no answer within " + std::to_string(limit) + " ms");
    }
    if (!ReadSome(limit - spent)) {
      const DWORD readError = GetLastError();
      // Goes round once more so that the check above raises the time-out with its own status.
      if (readError == ERROR_TIMEOUT)
        continue;
      Disconnect();
      // Waits for the process because the pipe can break a little before the exit. The answer is
      // then 0 with empty text, and the closed pipe makes the next call fail.
      if (call.mayEndProgram && WaitForSingleObject(process_.Get(), 2000) == WAIT_OBJECT_0)
        return {0, std::string()};
      ThrowEnded(doing, readError);
    }
  }
}

// ---------------------------------------------------------------------------------

namespace {

// The tab-separated fields of each line of a reply's text.
std::vector<std::vector<std::string>> Lines(const std::string& text, size_t fields)
{
  std::vector<std::vector<std::string>> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    std::vector<std::string> parts;
    size_t from = 0;
    // The last field takes the rest of the line, tabs and all.
    while (parts.size() + 1 < fields) {
      const size_t tab = line.find('\t', from);
      if (tab == std::string::npos)
        break;
      parts.push_back(line.substr(from, tab - from));
      from = tab + 1;
    }
    parts.push_back(line.substr(from));
    if (parts.size() == fields)
      lines.push_back(parts);
  }
  return lines;
}

}  // namespace

std::vector<NativeWindowInfo> RemoteProgram::NativeWindows()
{
  Call call("NativeWindows", Command::NativeWindows);
  std::vector<NativeWindowInfo> list;
  for (const auto& line : Lines(Send(call).text, 3)) {
    NativeWindowInfo info;
    info.window.handle = std::stoull(line[0]);
    info.className = FromUtf8(line[1]);
    info.title = FromUtf8(line[2]);
    // A native window has no skin, so its class and quoted title stand in as the name that error
    // messages show.
    info.window.skin = info.className + L" \"" + info.title + L"\"";
    list.push_back(info);
  }
  return list;
}

Window RemoteProgram::WaitNativeWindow(const std::wstring& className, const std::wstring& title, DWORD timeoutMs)
{
  Call call("WaitNativeWindow", Command::WaitNativeWindow);
  call.what = ToUtf8(className + L" \"" + title + L"\"");
  call.request.text[0] = ToUtf8(className);
  call.request.text[1] = ToUtf8(title);
  // The waiting is done on the program's side, within this one request; Send adds its margin on
  // top. Running out of time surfaces as an exception, so a return means that the program
  // answered.
  call.request.timeoutMs = timeoutMs;
  Window w;
  w.handle = static_cast<uint64_t>(Send(call).value);
  w.skin = className + L" \"" + title + L"\"";
  return w;
}

std::vector<NativeChild> RemoteProgram::NativeChildren(const Window& window)
{
  Call call("NativeChildren", Command::NativeChildren);
  std::vector<NativeChild> children;
  for (const auto& line : Lines(Send(call.On(window)).text, 4)) {
    // The text is sent last, as field 3, because only the last field may hold tabs. That is why it
    // is read ahead of the flag in field 2.
    children.push_back({std::stoi(line[0]), FromUtf8(line[1]), FromUtf8(line[3]), line[2] == "1"});
  }
  return children;
}

void RemoteProgram::NativeClick(const Window& window, int controlId)
{
  Call call("NativeClick", Command::NativeClick);
  Send(call.On(window).Native(NativeRef(controlId)));
}

void RemoteProgram::NativeSetText(const Window& window, const NativeRef& control, const std::wstring& text)
{
  Call call("NativeSetText", Command::NativeSetText);
  // text[0] already holds the control's element name, so the new text travels in text[1].
  call.On(window).Native(control).request.text[1] = ToUtf8(text);
  Send(call);
}

void RemoteProgram::ListClickRow(const Window& window, const NativeRef& list, int row, RowPart part)
{
  Call call("ListClickRow", Command::ListClickRow);
  call.On(window).Native(list);
  call.request.number[1] = row;
  // The numbers are part of the protocol and are spelled out, so that the order of the enum does
  // not matter: label 0, check box 1, any other part 2.
  call.request.number[2] = part == RowPart::Label ? 0 : part == RowPart::CheckBox ? 1 : 2;
  Send(call);
}

std::vector<WindowInfo> RemoteProgram::Windows()
{
  Call call("Windows", Command::ListWindows);
  std::vector<WindowInfo> list;
  for (const auto& line : Lines(Send(call).text, 3)) {
    WindowInfo info;
    info.window.handle = std::stoull(line[0]);
    info.visible = line[1] == "1";
    info.window.skin = FromUtf8(line[2]);
    list.push_back(info);
  }
  return list;
}

// Asks once without waiting. Finding nothing is no error here: the window comes back with handle 0
// and an empty skin.
Window RemoteProgram::FindSkinWindow(const std::wstring& skin)
{
  Call call("FindSkinWindow", Command::FindSkinWindow);
  call.request.text[0] = ToUtf8(skin);
  Window w;
  w.handle = static_cast<uint64_t>(Send(call).value);
  if (w.handle)
    w.skin = skin;
  return w;
}

Window RemoteProgram::WaitSkinWindow(const std::wstring& skin, DWORD timeoutMs, bool mustBeVisible)
{
  Call call("WaitSkinWindow", Command::WaitSkinWindow);
  call.what = ToUtf8(skin);
  call.request.text[0] = ToUtf8(skin);
  call.request.number[0] = mustBeVisible ? 1 : 0;
  call.request.timeoutMs = timeoutMs;
  Window w;
  w.handle = static_cast<uint64_t>(Send(call).value);
  w.skin = skin;
  return w;
}

bool RemoteProgram::WindowExists(const Window& window)
{
  Call call("WindowExists", Command::WindowState);
  // One WindowState reply carries three bits: 1 exists, 2 visible, 4 enabled. A value of 3 is a
  // window that exists and is visible but disabled. Each of the three queries asks anew, so two of
  // them may see different moments.
  return Send(call.On(window)).value & 1;
}

bool RemoteProgram::WindowVisible(const Window& window)
{
  Call call("WindowVisible", Command::WindowState);
  return Send(call.On(window)).value & 2;
}

bool RemoteProgram::WindowEnabled(const Window& window)
{
  Call call("WindowEnabled", Command::WindowState);
  return Send(call.On(window)).value & 4;
}

// Gone means no longer visible, so a window that is merely hidden counts as well. The condition is
// tried before the time is checked, so even a time-out of 0 asks once.
void RemoteProgram::WaitWindowGone(const Window& window, DWORD timeoutMs)
{
  // A window whose program ended is gone too (an Exit button, the main window's OK).
  auto gone = [&]() {
    try {
      return !WindowVisible(window);
    } catch (const RemoteError&) {
      // WindowVisible reports an ended program as an error, which is the awaited result here. With
      // the program still running, the error is a real one and goes on to the caller.
      if (!IsRunning())
        return true;
      throw;
    }
  };
  if (!WaitUntil(gone, timeoutMs)) {
    throw RemoteError(kTimeout, "WaitWindowGone on " + ToUtf8(window.skin) + ": still shown after " +
                                    std::to_string(timeoutMs) + " ms");
  }
}

// Returns normally even when closing this window ends the program.
void RemoteProgram::CloseWindow(const Window& window)
{
  Call call("CloseWindow", Command::CloseWindow);
  Send(call.On(window));
}

void RemoteProgram::RenderWindow(const Window& window, const std::wstring& bmpPath)
{
  Call call("RenderWindow", Command::RenderWindow);
  // Only the path is sent, as UTF-8; the reply is used for nothing but success or failure.
  call.On(window).request.text[0] = ToUtf8(bmpPath);
  Send(call);
}

void RemoteProgram::Click(const Window& window, const std::string& element)
{
  Call call("Click", Command::Click);
  Send(call.On(window).Element(element));
}

void RemoteProgram::RightClick(const Window& window, const std::string& element)
{
  Call call("RightClick", Command::RightClick);
  Send(call.On(window).Element(element));
}

void RemoteProgram::Hover(const Window& window, const std::string& element)
{
  Call call("Hover", Command::Hover);
  Send(call.On(window).Element(element));
}

void RemoteProgram::SetEditText(const Window& window, const std::string& element, const std::wstring& text)
{
  Call call("SetEditText", Command::SetEditText);
  call.On(window).Element(element).request.text[1] = ToUtf8(text);
  Send(call);
}

void RemoteProgram::ChooseRow(const Window& window, const std::string& element, int row)
{
  Call call("ChooseRow", Command::ChooseRow);
  // An element leaves number[0] free for the row, unlike the native list calls, where the
  // control's id takes that place.
  call.On(window).Element(element).request.number[0] = row;
  Send(call);
}

void RemoteProgram::ChooseMenuItem(const Window& window, const std::string& menu, const std::string& item)
{
  Call call("ChooseMenuItem", Command::ChooseMenuItem);
  call.On(window).Element(menu).request.text[1] = item;
  // Set after Element, which had put only the menu there, so that an error names both, as in
  // "file/exit".
  call.what = menu + "/" + item;
  Send(call);
}

void RemoteProgram::DragScroll(const Window& window, const std::string& element, int position)
{
  Call call("DragScroll", Command::DragScroll);
  call.On(window).Element(element).request.number[0] = position;
  Send(call);
}

std::wstring RemoteProgram::GetText(const Window& window, const std::string& element)
{
  Call call("GetText", Command::GetText);
  return FromUtf8(Send(call.On(window).Element(element)).text);
}

bool RemoteProgram::IsVisible(const Window& window, const std::string& element)
{
  Call call("IsVisible", Command::IsVisible);
  // Any value other than 1 reads as false.
  return Send(call.On(window).Element(element)).value == 1;
}

bool RemoteProgram::IsEnabled(const Window& window, const std::string& element)
{
  Call call("IsEnabled", Command::IsEnabled);
  return Send(call.On(window).Element(element)).value == 1;
}

int RemoteProgram::GetCheck(const Window& window, const std::string& element)
{
  Call call("GetCheck", Command::GetCheck);
  // Passed on as the program sent it, without reducing it to true or false, so states beyond 0 and
  // 1 survive.
  return static_cast<int>(Send(call.On(window).Element(element)).value);
}

// Polls with one GetText call a round and compares the whole text exactly. Running out of time
// gives false, not an exception as in WaitWindowGone, but errors from GetText itself still come
// through.
bool RemoteProgram::WaitForText(const Window& window, const std::string& element, const std::wstring& expected,
                                DWORD timeoutMs)
{
  return WaitUntil([&]() { return GetText(window, element) == expected; }, timeoutMs);
}

std::wstring RemoteProgram::NativeText(const Window& window, const NativeRef& control)
{
  Call call("NativeText", Command::NativeText);
  return FromUtf8(Send(call.On(window).Native(control)).text);
}

int RemoteProgram::ListCount(const Window& window, const NativeRef& list)
{
  Call call("ListCount", Command::ListCount);
  return static_cast<int>(Send(call.On(window).Native(list)).value);
}

std::wstring RemoteProgram::ListItemText(const Window& window, const NativeRef& list, int row, int column)
{
  Call call("ListItemText", Command::ListItemText);
  call.On(window).Native(list);
  // The list's id sits in number[0], so row and column follow in 1 and 2.
  call.request.number[1] = row;
  call.request.number[2] = column;
  return FromUtf8(Send(call).text);
}

void RemoteProgram::ListSelectRow(const Window& window, const NativeRef& list, int row)
{
  Call call("ListSelectRow", Command::ListSelectRow);
  call.On(window).Native(list).request.number[1] = row;
  Send(call);
}

std::vector<int> RemoteProgram::ListSelection(const Window& window, const NativeRef& list)
{
  Call call("ListSelection", Command::ListSelection);
  const std::string text = Send(call.On(window).Native(list)).text;
  std::vector<int> rows;
  size_t at = 0;
  // The reply lists row numbers with commas: "2,5,9" gives 2, 5 and 9, the last one ending at the
  // end of the text. Empty text skips the loop and means no selection.
  while (at < text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos)
      end = text.size();
    rows.push_back(std::stoi(text.substr(at, end - at)));
    at = end + 1;
  }
  return rows;
}

void RemoteProgram::ListSetCheck(const Window& window, const NativeRef& list, int row, bool checked)
{
  Call call("ListSetCheck", Command::ListSetCheck);
  call.On(window).Native(list);
  call.request.number[1] = row;
  // Sends the wanted state, not a toggle, so the caller need not know the current one.
  call.request.number[2] = checked ? 1 : 0;
  Send(call);
}

bool RemoteProgram::ListGetCheck(const Window& window, const NativeRef& list, int row)
{
  Call call("ListGetCheck", Command::ListGetCheck);
  call.On(window).Native(list).request.number[1] = row;
  return Send(call).value == 1;
}

}  // namespace vepremote
