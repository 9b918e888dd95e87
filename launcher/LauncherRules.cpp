/*
 * Answers the launcher's language, hover and drag questions from plain values; the caller keeps
 * the state, such as each label's colour.
 */
#include "LauncherRules.h"

const wchar_t* LanguageFolderForLocale(LCID locale)
{
  // Regional variants share a primary language, so Austrian and Swiss German both give "german".
  switch (PRIMARYLANGID(LANGIDFROMLCID(locale))) {
    case LANG_GERMAN:
      return L"german";
    case LANG_SPANISH:
      return L"spanish";
    case LANG_FRENCH:
      return L"french";
    case LANG_ITALIAN:
      return L"italian";
    default:
      return L"english";
  }
}

bool PointInControl(const RECT& rect, POINT point)
{
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

int ApplyHover(bool inside, COLORREF& colour)
{
  if (inside) {
    if (colour == kLabelHighlightColour)
      return kHoverAlready;
    colour = kLabelHighlightColour;
    return kHoverChanged;
  }
  // The colour doubles as the highlight flag, so no separate state can disagree with it.
  if (colour == kLabelNormalColour)
    return kHoverNoChange;
  colour = kLabelNormalColour;
  return kHoverChanged;
}

POINT DragWindowOrigin(POINT windowOrigin, POINT point, POINT dragStart)
{
  return {windowOrigin.x + point.x - dragStart.x, windowOrigin.y + point.y - dragStart.y};
}
