// The string package for a run's log.
#include <Vep.h>

#include "PackageTextSource.h"
#include "Paths.h"
#include "ScheduleRun.h"

namespace {
constexpr wchar_t kStringPackageFile[] = L"AUIuVelmoraRes.aui";
}

CRunTexts::CRunTexts()
{
  Vep0InitCore();
  VepObj engine = Vep0CreateObj(VEP_TYPE_ENGINE);
  // Stored before the checks below: after an early return the destructor still has the engine to
  // release, with the package and the source left unset.
  m_engine = engine;
  wchar_t folder[MAX_PATH] = L"";
  if (!engine || !GetProgramFolder(folder, MAX_PATH))
    return;
  const std::wstring skins = JoinPath(folder, L"UI");
  vep::SetSkinFolder(engine, skins.c_str());
  VepObj package = vep::LoadSkin(engine, kStringPackageFile);
  vep::UnloadSkin(engine);
  m_package = package;
  m_source.Reset(CreatePackageTextSource(package));
}

// Undoes the constructor in reverse: the source made from the package goes first, then package and
// engine, and the core last, since its start came before them all.
CRunTexts::~CRunTexts()
{
  m_source.Reset();
  if (m_package)
    Vep0Release(static_cast<VepObj>(m_package));
  if (m_engine)
    Vep0Release(static_cast<VepObj>(m_engine));
  Vep0UninitCore();
}
