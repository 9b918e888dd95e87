// One restore on its worker thread, between the window and RunRestore: the
// question before a file is replaced is sent to the window (the worker waits
// for the answer), progress is kept under a lock and announced by posted
// messages, and the end is posted.
//
// Threads: Start, Stop, Progress and Join from the UI thread; the sink
// operations on the worker.
#pragma once

#include "Owners.h"
#include "RestoreJob.h"

#include <mutex>

// WM_APP + 1: sent by the worker; lParam a ReplaceQuestion*; the result a ReplaceAnswer.
constexpr UINT kRestoreAskMessage = WM_APP + 1;
// WM_APP + 2: posted by the worker when the progress changed.
constexpr UINT kRestoreProgressMessage = WM_APP + 2;
// WM_APP + 3: posted by the worker when it ended.
constexpr UINT kRestoreEndedMessage = WM_APP + 3;

struct RestoreProgress {
  int done = 0;
  int total = 0;
  std::wstring file;
};

class CRestoreRun final : public RestoreSink {
 public:
  CRestoreRun(HWND window, RestorePlan plan);
  ~CRestoreRun();
  CRestoreRun(const CRestoreRun&) = delete;
  CRestoreRun& operator=(const CRestoreRun&) = delete;

  bool Start();
  void Stop() { m_stop.store(true); }
  bool Stopping() const { return m_stop.load(); }
  RestoreProgress Progress();
  // After kRestoreEndedMessage: waits for the thread and gives the outcome.
  const RestoreOutcome& Join();

  ReplaceAnswer AskReplace(const ReplaceQuestion& question) override;
  void OnProgress(int done, int total, const RestoreItem& item) override;

 private:
  static DWORD WINAPI ThreadMain(void* self);

  HWND m_window;
  RestorePlan m_plan;
  std::atomic<bool> m_stop{false};
  CHandle m_thread;
  std::mutex m_lock;
  RestoreProgress m_progress;
  RestoreOutcome m_outcome;
};
