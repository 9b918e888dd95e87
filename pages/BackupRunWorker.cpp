/*
 * Runs one backup on a worker thread while the caller waits in RunAndWait. The inputs are copied
 * into members that Run reads; its answer, stop state and result block go back through members
 * read after Join. Engine events arrive on the worker, which posts progress to the window and
 * answers each event with the stop flag.
 */
#include "BackupRunWorker.h"

#include <cstdio>

namespace {

CBackupRunWorker::EngineRunHook g_engineRunHook = nullptr;
CBackupRunWorker::BeforeEngineHook g_beforeEngineHook = nullptr;

}  // namespace

void CBackupRunWorker::SetEngineRunHook(EngineRunHook hook) { g_engineRunHook = hook; }
void CBackupRunWorker::SetBeforeEngineHook(BeforeEngineHook hook) { g_beforeEngineHook = hook; }

CBackupRunWorker::~CBackupRunWorker()
{
  // The flag goes up before the wait, so a running engine is told to stop at its next event; the
  // thread must be gone before the members it uses are.
  m_stop.store(1);
  WaitForExit();
}

int CBackupRunWorker::ClampPercent(int percent) { return percent < 0 ? 0 : (percent > 100 ? 100 : percent); }

WORD CBackupRunWorker::RunAndWait(const BackupRunInputs& inputs, BackupResultRecord* record,
                                  const std::function<void()>& shown)
{
  m_inputs = inputs;
  if (m_inputs.comment.size() >= static_cast<size_t>(kEngineCommentChars))
    m_inputs.comment.resize(kEngineCommentChars - 1);
  m_record = record;
  m_result = kEngineFailed;
  m_block = {};
  m_stopped = false;
  // -1 lies outside the clamped range 0 to 100, so a first report of 0 is still posted.
  m_postedPercent = -1;
  // Cleared before shown() makes the page's Stop available; clearing it later could erase an early
  // click.
  m_stop.store(0);
  m_running.store(1);
  if (shown)
    shown();
  if (!Start()) {
    m_running.store(0);
    return kEngineFailed;
  }
  Join();
  m_running.store(0);
  return m_result;
}

DWORD CBackupRunWorker::Run()
{
  if (m_inputs.collect && m_inputs.lists)
    m_inputs.collect(*m_inputs.lists);
  if (g_beforeEngineHook)
    g_beforeEngineHook(m_inputs);
  // A hooked run leaves m_stopped false and m_block zeroed, as RunAndWait set them.
  if (g_engineRunHook) {
    m_result = g_engineRunHook(m_inputs, m_record);
    return 0;
  }
  CBackupEngine engine(m_inputs.lists, m_inputs.target.c_str(), m_inputs.comment.c_str(), m_inputs.totalBytes);
  engine.SetCallback(&OnEngineEvent, this);
  m_result = engine.Run(m_record);
  m_stopped = engine.WasCancelled();
  m_block = engine.GetResultBlock();
  return 0;
}

void CBackupRunWorker::PostProgress(int percent)
{
  // The engine reports every chunk of a file with the same percent: only a
  // change is posted, so the window's queue never fills with progress.
  percent = ClampPercent(percent);
  if (!m_progressWindow || percent == m_postedPercent)
    return;
  // Reports of 1, 1, 2 post 1 and 2.
  m_postedPercent = percent;
  PostMessageW(m_progressWindow, WM_BACKUP_PROGRESS, static_cast<WPARAM>(percent), 0);
}

short CBackupRunWorker::OnEngineEvent(int event, LPARAM parameter, void* user)
{
  auto* worker = static_cast<CBackupRunWorker*>(user);
  if (!worker)
    return 0;
  switch (event) {
    case kEventBegin:
      std::fputs("back up begin\n", stderr);
      worker->PostProgress(0);
      break;
    case kEventProgress:
      if (const auto* info = reinterpret_cast<const BackupProgressInfo*>(parameter))
        worker->PostProgress(info->percent);
      break;
    case kEventEnd:
      std::fputs("back up end\n", stderr);
      worker->PostProgress(100);
      break;
    case kEventError:
      std::fprintf(stderr, "error: %d\n", static_cast<int>(parameter));
      break;
    default:
      break;
  }
  return worker->m_stop.load() ? kStopAnswer : 0;
}
