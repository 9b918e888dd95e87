#include "StoredFileBatch.h"

#include "Owners.h"
#include "StoredFileWrite.h"

namespace {

// The earlier bytes of a target, kept for putting it back should a later
// rename of the batch fail; false when there was none or it cannot be read.
bool ReadEarlierBytes(const std::wstring& path, std::string& bytes)
{
  bytes.clear();
  CFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen())
    return false;
  std::string chunk(1u << 16, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), &chunk[0], static_cast<DWORD>(chunk.size()), &got, nullptr))
      return false;
    if (got == 0)
      return true;
    bytes.append(chunk.data(), got);
  }
}

bool IsReadOnly(const std::wstring& path)
{
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

std::wstring CStoredFileBatch::StagedPath(const std::wstring& path) { return path + L".new"; }

void CStoredFileBatch::Add(const std::wstring& path, std::string bytes)
{
  m_entries.push_back({path, std::move(bytes)});
}

void CStoredFileBatch::Refuse(const std::wstring& path, DWORD error)
{
  m_failures.push_back({path, error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT});
}

void CStoredFileBatch::DiscardStaged(size_t count)
{
  for (size_t i = 0; i < count && i < m_entries.size(); ++i)
    DeleteFileW(StagedPath(m_entries[i].path).c_str());
}

int CStoredFileBatch::Commit()
{
  // Every new file first, each one tried, so that every file that cannot be
  // saved is named.
  for (const Entry& entry : m_entries) {
    DWORD error = ERROR_SUCCESS;
    if (entry.path.empty()) {
      m_failures.push_back({entry.path, ERROR_INVALID_PARAMETER});
      continue;
    }
    // A target the one writer would not replace is not replaced here either.
    if (IsReadOnly(entry.path)) {
      m_failures.push_back({entry.path, ERROR_ACCESS_DENIED});
      continue;
    }
    if (!WriteStoredFile(StagedPath(entry.path).c_str(), entry.bytes, &error))
      m_failures.push_back({entry.path, error});
  }
  if (!m_failures.empty()) {
    DiscardStaged(m_entries.size());
    return 0;
  }
  std::vector<std::string> earlier(m_entries.size());
  std::vector<bool> hadEarlier(m_entries.size());
  for (size_t i = 0; i < m_entries.size(); ++i)
    hadEarlier[i] = ReadEarlierBytes(m_entries[i].path, earlier[i]);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const std::wstring staged = StagedPath(m_entries[i].path);
    if (MoveFileExW(staged.c_str(), m_entries[i].path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      continue;
    m_failures.push_back({m_entries[i].path, GetLastError()});
    // The ones already in place get their earlier bytes back; each that
    // cannot is named as well.
    for (size_t j = 0; j < i; ++j) {
      DWORD error = ERROR_SUCCESS;
      const bool back = hadEarlier[j] ? WriteStoredFile(m_entries[j].path.c_str(), earlier[j], &error) != 0
                                      : DeleteFileW(m_entries[j].path.c_str()) != FALSE;
      if (!back)
        m_failures.push_back({m_entries[j].path, hadEarlier[j] ? error : GetLastError()});
    }
    for (size_t j = i; j < m_entries.size(); ++j)
      DeleteFileW(StagedPath(m_entries[j].path).c_str());
    return 0;
  }
  return 1;
}
