/*
 * Keeps the state of the one module object: Init records the instance and takes the calling thread
 * as the main thread, and Term clears both.
 */
#include "atl/Module.h"

namespace atl {

CAppModule g_appModule;

void CAppModule::Init(HINSTANCE instance)
{
  m_instance = instance;
  m_mainThreadId = GetCurrentThreadId();
  m_initialized = true;
}

void CAppModule::Term()
{
  m_instance = nullptr;
  m_mainThreadId = 0;
  m_initialized = false;
}

}  // namespace atl
