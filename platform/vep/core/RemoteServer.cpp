// The pipe of the remote test mode (Remote.h): started when the library is loaded
// into a process whose environment names a pipe, one client at a time.
#include "Remote.h"

#include <windows.h>

#include <owners/HandleOwners.h>

#include <cstdio>

#include <string>
#include <vector>

using namespace vepremote;

namespace {

bool ReadExactly(HANDLE pipe, void* buffer, DWORD size)
{
  char* at = static_cast<char*>(buffer);
  int retries = 0;
  while (size > 0) {
    DWORD got = 0;
    if (!ReadFile(pipe, at, size, &got, nullptr) || got == 0) {
      // Seen under Wine on a loaded machine: a blocking read of the pipe
      // ends with an invalid-handle error while the handle stays open and
      // nothing in the process closed it. Such a read is made again, a few
      // times, and said so; any other end stands.
      const DWORD error = GetLastError();
      DWORD flags = 0;
      if (error == ERROR_INVALID_HANDLE && GetHandleInformation(pipe, &flags) && ++retries <= 5) {
        fprintf(stderr, "vep remote: a read of the open test pipe failed (error %lu); reading again\n", error);
        Sleep(10);
        continue;
      }
      SetLastError(error);
      return false;
    }
    at += got;
    size -= got;
  }
  return true;
}

bool WriteFrame(HANDLE pipe, const std::string& payload)
{
  std::string frame;
  wire::PutValue<uint32_t>(&frame, static_cast<uint32_t>(payload.size()));
  frame += payload;
  DWORD written = 0;
  return WriteFile(pipe, frame.data(), static_cast<DWORD>(frame.size()), &written, nullptr) && written == frame.size();
}

// A client that goes ends its connection with a broken pipe; any other end
// is said on the program's error stream, where the test's log shows it.
void SayConnectionEnd(const char* doing)
{
  const DWORD error = GetLastError();
  if (error != ERROR_BROKEN_PIPE && error != ERROR_PIPE_NOT_CONNECTED)
    fprintf(stderr, "vep remote: %s the test pipe failed (error %lu)\n", doing, error);
}

// Answers the requests of one connected client until it goes or breaks the framing.
void ServeClient(HANDLE pipe)
{
  for (;;) {
    uint32_t size = 0;
    if (!ReadExactly(pipe, &size, sizeof size))
      return SayConnectionEnd("reading");
    if (size > kMaxFrame) {
      fprintf(stderr, "vep remote: a request of %u bytes is too large\n", size);
      return;
    }
    std::string payload(size, '\0');
    if (size > 0 && !ReadExactly(pipe, &payload[0], size))
      return SayConnectionEnd("reading");
    Request request;
    Reply reply;
    if (!Decode(payload, &request)) {
      reply.status = kBadRequest;
      reply.text = "the request could not be read";
    } else {
      reply = vepcore::ExecuteRemote(request);
      reply.seq = request.seq;
    }
    if (!WriteFrame(pipe, Encode(reply)))
      return SayConnectionEnd("writing");
  }
}

DWORD WINAPI PipeThread(void* parameter)
{
  HANDLE pipe = static_cast<HANDLE>(parameter);
  for (;;) {
    const BOOL connected = ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
    if (connected)
      ServeClient(pipe);
    FlushFileBuffers(pipe);
    DisconnectNamedPipe(pipe);
    if (!connected)
      Sleep(50);
  }
}

// The security of the pipe: a DACL that allows the user this process runs as
// and nobody else (not other users of the machine, not anonymous clients).
// The test hook can drive every window of the program, so it is no door for
// another account.
class CurrentUserOnly {
 public:
  CurrentUserOnly()
  {
    CHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()))
      return;
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    user_.resize(size);
    if (size == 0 || !GetTokenInformation(token.Get(), TokenUser, user_.data(), size, &size))
      return;
    PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
    acl_.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid));
    ACL* acl = reinterpret_cast<ACL*>(acl_.data());
    ok_ = InitializeAcl(acl, static_cast<DWORD>(acl_.size()), ACL_REVISION) &&
          AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) &&
          InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
          SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE);
    attributes_.nLength = sizeof(attributes_);
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
  }
  // Null when the user could not be found: then no pipe is made at all.
  SECURITY_ATTRIBUTES* Get() { return ok_ ? &attributes_ : nullptr; }

 private:
  std::vector<BYTE> user_;
  std::vector<BYTE> acl_;
  SECURITY_DESCRIPTOR descriptor_ = {};
  SECURITY_ATTRIBUTES attributes_ = {};
  bool ok_ = false;
};

std::wstring TakeVariable()
{
  wchar_t value[kMaxPipeName + 2];
  const DWORD length = GetEnvironmentVariableW(kRemoteVariable, value, static_cast<DWORD>(kMaxPipeName + 2));
  if (length == 0 || length > kMaxPipeName)
    return std::wstring();
  // Programs this one starts are not under test: they must not see the variable.
  SetEnvironmentVariableW(kRemoteVariable, nullptr);
  return value;
}

// Runs once when the library is loaded. The thread starts running after the loader
// lets go. The extra reference on the library keeps it loaded for the rest of the
// process's life (even when it is never needed), since the thread's code must stay
// mapped while it waits on the pipe.
struct RemoteStart {
  RemoteStart()
  {
    const std::wstring name = TakeVariable();
    if (!IsValidPipeName(name))
      return;
    CurrentUserOnly security;
    if (!security.Get())
      return;
    // One instance only, and the first of its name: a second process started with
    // the same name (a child that inherited it, a second instance of the program)
    // serves nothing rather than steal the test's connection.
    CFileHandle pipe(CreateNamedPipeW(PipePath(name).c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                      64 * 1024, 64 * 1024, 0, security.Get()));
    if (!pipe)
      return;
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&PipeThread), &self);
    // The thread serves the pipe for the rest of the process's life.
    CHandle thread(CreateThread(nullptr, 0, &PipeThread, pipe.Get(), 0, nullptr));
    if (thread)
      pipe.Detach();
  }
} g_remoteStart;

}  // namespace
