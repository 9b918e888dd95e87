// The copy of a backup that a page starts: the engine runs on this worker
// thread while the UI thread waits dispatching messages, so the window keeps
// answering; the engine's progress reaches the page as a posted message and
// the page's Stop as a flag that the engine's next event answers.
// Used by every page that copies at once.
//
// Threads: RunAndWait and RequestStop on the UI thread; the engine and its
// callback on the worker; the stop flag is atomic, the inputs are written
// before the thread starts and the outputs read after it was joined.
#pragma once

#include "BackupEngine.h"
#include "WorkerThread.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

// Posted to the progress window: wParam the percent 0 to 100.
constexpr UINT WM_BACKUP_PROGRESS = WM_APP + 23;

struct BackupRunInputs {
  FoundFileLists* lists = nullptr;
  std::wstring target;
  std::wstring comment;  // at most kEngineCommentChars - 1 characters are taken
  ULONGLONG totalBytes = 0;
  // When set, fills lists on the worker before the engine starts (a long
  // walk of the checked tree must not stop the window).
  std::function<void(FoundFileLists&)> collect;
};

class CBackupRunWorker : public CWorkerThread {
 public:
  CBackupRunWorker() = default;
  ~CBackupRunWorker() override;

  void SetProgressWindow(HWND window) { m_progressWindow = window; }
  // Runs the engine on the worker and waits for it while dispatching
  // messages; the engine's result (kEngineSucceeded, a failure or the stop
  // answer). 0xFFFF when the thread could not start.
  // shown, when set, runs on the UI thread once the run counts as running and
  // before the engine starts: the page shows its Stop there, so that a Stop
  // clicked as soon as it shows always reaches the run.
  WORD RunAndWait(const BackupRunInputs& inputs, BackupResultRecord* record,
                  const std::function<void()>& shown = nullptr);
  // The next engine event answers stop.
  void RequestStop() { m_stop.store(1); }
  bool IsRunning() const { return m_running.load() != 0; }
  bool WasStopped() const { return m_stopped; }
  const EngineResultBlock& GetResultBlock() const { return m_block; }

  // The percent shown for an engine's figure: 0 to 100.
  static int ClampPercent(int percent);

  // Test hook: when set, the worker calls it in place of the engine's run
  // (after the inputs' collection) and takes its answer as the run's result;
  // null (the default) runs the engine. Set while no run is active.
  using EngineRunHook = WORD (*)(const BackupRunInputs& inputs, BackupResultRecord* record);
  static void SetEngineRunHook(EngineRunHook hook);
  // Test hook: when set, the worker calls it after the inputs' collection and
  // before the engine (or the run hook) starts, while the target exists and
  // is still empty; null (the default) calls nothing. Set while no run is active.
  using BeforeEngineHook = void (*)(const BackupRunInputs& inputs);
  static void SetBeforeEngineHook(BeforeEngineHook hook);

 protected:
  DWORD Run() override;

 private:
  static short OnEngineEvent(int event, LPARAM parameter, void* user);
  void PostProgress(int percent);

  HWND m_progressWindow = nullptr;
  int m_postedPercent = -1;  // worker thread
  std::atomic<int> m_stop{0};
  std::atomic<int> m_running{0};
  bool m_stopped = false;
  BackupRunInputs m_inputs;
  BackupResultRecord* m_record = nullptr;
  WORD m_result = kEngineFailed;
  EngineResultBlock m_block = {};
};
