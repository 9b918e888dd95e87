/*
 * Draws control pictures of any size from one layered image by the nine-slice method. SetImageData
 * drops the old slices, keeps the image pointer and lets CutSlices measure the grid and crop each
 * state's layer. RenderState then places those slices on a new picture, using the edges CutSlices
 * left in m_columns and m_rows. CPsdSkinImage adds the loading and owns the locked memory that the
 * image pointer refers to.
 */
#include "SkinImage.h"

#include "DibPicture.h"

#include <shlwapi.h>

CSkinImage::~CSkinImage() { FreeSlices(); }

const wchar_t* CSkinImage::GetPushedLayerName() const { return nullptr; }

const wchar_t* CSkinImage::GetNormalLayerName() const { return nullptr; }

const wchar_t* CSkinImage::GetCenterLayerName() const { return nullptr; }

// A state with a null name is passed over when cutting and renders as null.
const wchar_t* CSkinImage::GetStateLayerName(int state) const
{
  if (state == 0)
    return GetNormalLayerName();
  if (state == 2)
    return GetPushedLayerName();
  return nullptr;
}

int CSkinImage::GetSortImage(int, HGLOBAL*, HGLOBAL*, int) { return 0; }

void CSkinImage::FreeSlices()
{
  for (int s = 0; s < kStateCount; ++s) {
    for (int i = 0; i < kSliceCount; ++i) {
      m_colour[s][i].Close();
      m_mask[s][i].Close();
    }
  }
  m_cut = false;
}

const QyLayer* CSkinImage::FindLayer(const wchar_t* name) const
{
  if (!m_image || !name)
    return nullptr;
  for (uint32_t i = 0; i < m_image->layerCount; ++i) {
    if (StrCmpIW(m_image->layers[i].name, name) == 0)
      return &m_image->layers[i];
  }
  return nullptr;
}

int CSkinImage::SetImageData(QyImageData* image)
{
  FreeSlices();
  m_image = image;
  if (!image)
    return 0;
  return CutSlices();
}

int CSkinImage::CutSlices()
{
  // The grid is measured on state 0 alone, and the layers of the other states are cropped at the
  // same edges.
  const QyLayer* state0 = FindLayer(GetStateLayerName(0));
  const QyLayer* centre = FindLayer(GetCenterLayerName());
  if (!state0 || !centre)
    return 0;
  int width = 0, height = 0, centreWidth = 0, centreHeight = 0;
  if (!GetDibSize(state0->colour, &width, &height) || !GetDibSize(centre->colour, &centreWidth, &centreHeight))
    return 0;
  // For a picture 30 wide with a centre layer at x 10 and 8 wide, the columns are 0, 10, 18 and
  // 30.
  const int columns[4] = {0, centre->x, centre->x + centreWidth, width};
  const int rows[4] = {0, centre->y, centre->y + centreHeight, height};
  for (int i = 0; i < 4; ++i) {
    m_columns[i] = columns[i];
    m_rows[i] = rows[i];
  }
  for (int c = 0; c < 3; ++c) {
    // Columns come first in the index: column 1, row 2 is slice 5, the bottom centre.
    for (int r = 0; r < 3; ++r)
      m_source[c * 3 + r] = RECT{columns[c], rows[r], columns[c + 1], rows[r + 1]};
  }
  for (int s = 0; s < kStateCount; ++s) {
    const QyLayer* layer = FindLayer(GetStateLayerName(s));
    if (!layer)
      continue;
    for (int i = 0; i < kSliceCount; ++i) {
      // A slice that comes out empty does not fail the cut; RenderState leaves it out.
      m_colour[s][i].Reset(CropDibClamped(layer->colour, &m_source[i]));
      m_mask[s][i].Reset(CropDibClamped(layer->mask, &m_source[i]));
    }
  }
  m_cut = true;
  return 1;
}

void CSkinImage::ComputeTargets(int width, int height)
{
  m_width = width;
  m_height = height;
  // The margins keep their source size and the middle takes the rest. With columns 0, 10, 18, 30
  // and a width of 100, the targets are 0, 10, 88 and 100, so the middle grows from 8 to 78.
  const int right = m_columns[3] - m_columns[2];
  const int bottom = m_rows[3] - m_rows[2];
  const int columns[4] = {0, m_columns[1], width - right, width};
  const int rows[4] = {0, m_rows[1], height - bottom, height};
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r)
      m_target[c * 3 + r] = RECT{columns[c], rows[r], columns[c + 1], rows[r + 1]};
  }
}

HGLOBAL CSkinImage::RenderState(int width, int height, int state)
{
  if (!m_cut || state < 0 || state >= kStateCount || width <= 0 || height <= 0)
    return nullptr;
  // The targets are stored before the layer is looked up, so GetTargetSlice describes the last
  // size asked for even when null is returned.
  ComputeTargets(width, height);
  m_state = state;
  const QyLayer* layer = FindLayer(GetStateLayerName(state));
  if (!layer)
    return nullptr;
  const int sideColumns = m_columns[1] + (m_columns[3] - m_columns[2]);
  const int sideRows = m_rows[1] + (m_rows[3] - m_rows[2]);
  // With margins of 10 and 12, a width of 22 or less leaves no middle to stretch. The caller then
  // gets the layer's whole picture at its own size, not the size asked for.
  if (width <= sideColumns || height <= sideRows)
    return DuplicateGlobalMemory(layer->colour);
  CGlobalMemory picture(CreateSolidDib(width, height, RGB(0, 0, 0), 0));
  for (int i = 0; picture && i < kSliceCount; ++i) {
    if (!m_colour[state][i] || !m_mask[state][i])
      continue;
    // Each blend gives a new picture that replaces the one before; when it gives null, what was
    // drawn so far is kept.
    HGLOBAL blended = BlendDibsThroughMask(picture.Get(), m_colour[state][i].Get(), m_mask[state][i].Get(),
                                           &m_target[i], &m_target[i]);
    if (blended)
      picture.Reset(blended);
  }
  return picture.Detach();
}

CPsdSkinImage::~CPsdSkinImage() { Unload(); }

void CPsdSkinImage::Unload()
{
  // m_image points into the locked block, so it is cleared before the block is unlocked and
  // deleted.
  FreeSlices();
  m_image = nullptr;
  if (m_loaded) {
    GlobalUnlock(m_loaded);
    QyImageDelete(m_loaded);
    m_loaded = nullptr;
  }
}

int CPsdSkinImage::Load(const wchar_t* path)
{
  Unload();
  if (!path)
    return 0;
  m_loaded = QyLoadPsdFileAsImage(path);
  if (!m_loaded)
    return 0;
  auto* data = static_cast<QyImageData*>(GlobalLock(m_loaded));
  if (!data) {
    QyImageDelete(m_loaded);
    m_loaded = nullptr;
    return 0;
  }
  // If the cut fails, the file stays loaded and its layers can still be found; the next Load or
  // the destructor releases it.
  return SetImageData(data);
}
