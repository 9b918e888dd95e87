// Skin pictures for native controls inside skinned windows: a picture cut
// from a layered image file into a 3 x 3 grid of slices per state and
// stretched to any size, the corners and edges keeping their width and
// height. The slicing is given by two layers: the state layer (its whole
// picture) and the centre layer (its position and size are the middle cell).
// Pictures are packed DIBs (DibPicture.h). UI thread.
#pragma once

#include <uQY.h>

#include <windows.h>

#include "Owners.h"

class CSkinImage {
 public:
  static constexpr int kStateCount = 4;
  static constexpr int kSliceCount = 9;

  CSkinImage() = default;
  // Frees the slices; the image itself belongs to whoever locked it.
  virtual ~CSkinImage();
  CSkinImage(const CSkinImage&) = delete;
  CSkinImage& operator=(const CSkinImage&) = delete;

  // Layer names; none (null) in this base.
  virtual const wchar_t* GetPushedLayerName() const;  // state 2
  virtual const wchar_t* GetNormalLayerName() const;  // state 0
  virtual const wchar_t* GetCenterLayerName() const;
  // State 0 and 2 have layers; states 1 and 3 have none here.
  virtual const wchar_t* GetStateLayerName(int state) const;
  // The sort indicator picture of a state (0 ascending, 1 descending, 2 and
  // 3 the same pressed). Borrowed: the layer's own pictures, not freed by the
  // caller; otherwise copies the caller frees. 1 or 0; 0 in this base.
  virtual int GetSortImage(int state, HGLOBAL* colour, HGLOBAL* mask, int borrow);
  virtual HGLOBAL RenderState(int width, int height, int state);

  // Keeps the locked image and cuts the slices; 1 or 0.
  int SetImageData(QyImageData* image);
  // The first layer of that name, compared without regard to case.
  const QyLayer* FindLayer(const wchar_t* name) const;
  // A new packed DIB of the size (the caller frees it), or null.
  HGLOBAL Render(int width, int height, int state) { return RenderState(width, height, state); }

  // The cut picture, for callers that draw by hand: slice i (column-major:
  // left column top, middle, bottom, then the centre and right columns).
  HGLOBAL GetColourSlice(int state, int slice) const { return m_colour[state][slice].Get(); }
  HGLOBAL GetMaskSlice(int state, int slice) const { return m_mask[state][slice].Get(); }
  const RECT& GetSourceSlice(int slice) const { return m_source[slice]; }
  const RECT& GetTargetSlice(int slice) const { return m_target[slice]; }

 protected:
  int CutSlices();
  void FreeSlices();
  // The nine target rectangles of a render of this size.
  void ComputeTargets(int width, int height);

  QyImageData* m_image = nullptr;
  RECT m_source[kSliceCount] = {};
  RECT m_target[kSliceCount] = {};
  CGlobalMemory m_colour[kStateCount][kSliceCount];
  CGlobalMemory m_mask[kStateCount][kSliceCount];
  int m_width = 0;
  int m_height = 0;
  int m_state = 0;
  // Set while the slices of the kept image are cut; without them nothing renders.
  bool m_cut = false;
  // The grid's edges: columns 0, x, x + w, W and rows 0, y, y + h, H.
  int m_columns[4] = {};
  int m_rows[4] = {};
};

// A skin image loaded from a layered image file of the image library.
class CPsdSkinImage : public CSkinImage {
 public:
  CPsdSkinImage() = default;
  // Unlocks and deletes the loaded image.
  ~CPsdSkinImage() override;

  // Loads the layered file, locks it and cuts it; 1 or 0. A second load
  // replaces the first picture.
  int Load(const wchar_t* path);

 private:
  void Unload();

  HGLOBAL m_loaded = nullptr;
};
