// A window's picture as the framework's test mode renders it (RenderWindow,
// VepTestRenderWindow): a 24-bit bottom-up bitmap file, read back pixel by
// pixel.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

class CRenderedWindow {
 public:
  bool Load(const std::wstring& path)
  {
    m_bytes.clear();
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
      char chunk[65536];
      for (size_t got; (got = fread(chunk, 1, sizeof chunk, file)) > 0;)
        m_bytes.append(chunk, got);
      fclose(file);
    }
    if (m_bytes.size() < 54 || m_bytes[0] != 'B' || m_bytes[1] != 'M')
      return false;
    m_offset = Read32(10);
    m_width = static_cast<int>(Read32(18));
    m_height = static_cast<int>(Read32(22));
    m_stride = (m_width * 3 + 3) & ~3;
    return m_width > 0 && m_height > 0 && m_offset + static_cast<size_t>(m_stride) * m_height <= m_bytes.size();
  }
  COLORREF At(int x, int y) const
  {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
      return CLR_INVALID;
    const size_t at = m_offset + static_cast<size_t>(m_height - 1 - y) * m_stride + static_cast<size_t>(x) * 3;
    const auto channel = [&](size_t i) { return static_cast<unsigned char>(m_bytes[at + i]); };
    return RGB(channel(2), channel(1), channel(0));
  }
  // The box of every pixel of the colour; false when there is none.
  bool FindColour(COLORREF colour, RECT* box) const
  {
    *box = RECT{m_width, m_height, -1, -1};
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x)
        if (At(x, y) == colour) {
          box->left = x < box->left ? x : box->left;
          box->top = y < box->top ? y : box->top;
          box->right = x + 1 > box->right ? x + 1 : box->right;
          box->bottom = y + 1 > box->bottom ? y + 1 : box->bottom;
        }
    return box->right > 0;
  }

  // The first x from `from` towards `step` within `limit` pixels whose
  // colour is `colour`; -1 when there is none.
  int Find(int from, int y, int step, int limit, COLORREF colour) const
  {
    for (int i = 0, x = from; i < limit; ++i, x += step)
      if (At(x, y) == colour)
        return x;
    return -1;
  }

 private:
  uint32_t Read32(size_t at) const
  {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(m_bytes[at + i]);
    return value;
  }
  std::string m_bytes;
  size_t m_offset = 0;
  int m_width = 0, m_height = 0, m_stride = 0;
};
