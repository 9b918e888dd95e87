#include "RemoteThreads.h"

#include "SurfaceMessages.h"

#include <owners/HandleOwners.h>

#include <atomic>
#include <memory>

using namespace vepremote;

namespace vepcore {

namespace {

struct Job {
  Job() : done(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

  CHandle done;
  Reply reply;
  std::function<void(Reply&)> work;
  bool settle = false;
  // The pipe thread stopped waiting: work that arrives late must not act any more,
  // or it would click behind the back of the test's next step.
  std::atomic<bool> abandoned{false};
};

const UINT kCourierMessage = RegisterWindowMessageW(L"Vepric.RemoteCourier");

LRESULT CALLBACK CourierProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == kCourierMessage && lParam) {
    auto* work = reinterpret_cast<std::function<void()>*>(lParam);
    (*work)();
    delete work;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A message-only window of the calling thread. Settling marks go through it rather
// than through the target window, which the work may have destroyed (a dialog's OK).
HWND CourierWindow()
{
  thread_local HWND courier = nullptr;
  if (courier && IsWindow(courier))
    return courier;
  static const wchar_t* kClass = L"VepricRemoteCourier";
  WNDCLASSW wc{};
  wc.lpfnWndProc = CourierProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClass;
  RegisterClassW(&wc);  // fails harmlessly once the class exists
  courier = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  return courier;
}

void RunJob(const std::shared_ptr<Job>& job)
{
  if (job->abandoned)
    return;
  job->work(job->reply);
  if (job->settle && job->reply.status == kOk) {
    // Posted after what the work posted, so it is dispatched after it, by the same
    // loop or by the nested loop that work started.
    HWND courier = CourierWindow();
    auto* mark = new std::function<void()>([job]() { SetEvent(job->done.Get()); });
    if (courier && PostMessageW(courier, kCourierMessage, 0, reinterpret_cast<LPARAM>(mark)))
      return;
    delete mark;
  }
  SetEvent(job->done.Get());
}

}  // namespace

Reply RunOnWindowThread(HWND window, std::function<void(Reply&)> work, bool settle, DWORD timeoutMs)
{
  Reply failed;
  auto job = std::make_shared<Job>();
  if (!job->done) {
    failed.status = kFailed;
    failed.text = "no event for the job";
    return failed;
  }
  job->work = std::move(work);
  job->settle = settle;
  // Sent, not posted: a sent message is handled by every kind of message loop and
  // before the input queued ahead of it. The notify form returns at once, so the
  // pipe thread keeps its own time-out. The surface's framework dispatch runs it.
  auto* message = new std::function<void()>([job]() { RunJob(job); });
  if (!SendNotifyMessageW(window, kVepTestMessage, 0, reinterpret_cast<LPARAM>(message))) {
    delete message;
    failed.status = kNoWindow;
    failed.text = "the window is gone";
    return failed;
  }
  if (WaitForSingleObject(job->done.Get(), timeoutMs) != WAIT_OBJECT_0) {
    job->abandoned = true;
    failed.status = kTimeout;
    failed.text = "the window's thread did not answer within " + std::to_string(timeoutMs) +
                  " ms (busy, or in a loop that dispatches no messages)";
    return failed;
  }
  return job->reply;
}

}  // namespace vepcore
