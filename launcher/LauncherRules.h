#pragma once
// The launcher's rules that need no window: the user-guide language, the
// hover and press order of the links, and the drag arithmetic. The dialog
// applies them to its controls; they take the control rectangles through
// the callers' functions so that the order can be checked on its own.

#include <windows.h>

#include <string>

// The folder of the user guide for a locale: by its primary language.
const wchar_t* LanguageFolderForLocale(LCID locale);

// A point lies in a control when it is inside its rectangle, edges included.
bool PointInControl(const RECT& rect, POINT point);

constexpr COLORREF kLabelNormalColour = RGB(0, 0, 0);
constexpr COLORREF kLabelHighlightColour = RGB(0, 0, 255);

// Results of a label's hover test.
enum HoverResult {
  kHoverNoChange = 0,  // outside and not highlighted
  kHoverChanged = 1,   // the highlight was switched on or off
  kHoverAlready = 2,   // inside and already highlighted
};

// Applies the hover rule to one label's colour.
int ApplyHover(bool inside, COLORREF& colour);

// The labels in the order a mouse move tests them.
constexpr int kHoverOrder[] = {1001, 1002, 1006, 1005, 1003, 1004, 1007};
constexpr int kReaderBadge = 1016;

enum class LinkAction {
  BonusInstaller,
  BackupSetup,
  Registration,
  UserGuide,
  Nothing,
  ReaderSetup,
  Quit,
};

// A link: its label, its picture and what a press on either does, in the
// order a press tests them.
struct LinkRow {
  int label;
  int picture;
  LinkAction action;
};

constexpr LinkRow kPressOrder[] = {
    {1002, 1010, LinkAction::BonusInstaller}, {1001, 1012, LinkAction::BackupSetup},
    {1006, 1013, LinkAction::Registration},   {1005, 1014, LinkAction::UserGuide},
    {1003, 1015, LinkAction::Nothing},        {1004, 1016, LinkAction::ReaderSetup},
    {1007, 1017, LinkAction::Quit},
};

// A mouse move: hover-tests the labels in order, then the reader badge. True
// when a label's highlight changed or the badge holds the point: the client
// area is to be repainted (and the move does not drag the window). The first
// label whose highlight changes ends the tests; the labels after it, and the
// badge, are tested at the next move.
//   hoverLabel(id) -> HoverResult, badgeInside() -> bool
template <class HoverLabel, class BadgeInside>
bool MouseMoveRepaints(HoverLabel hoverLabel, BadgeInside badgeInside)
{
  for (int label : kHoverOrder) {
    if (hoverLabel(label) == kHoverChanged)
      return true;
  }
  return badgeInside();
}

// A press: the first link whose label is already highlighted under the point
// or whose picture holds the point; null when the press hits no link.
//   hoverLabel(id) -> HoverResult, hitPicture(id) -> bool
template <class HoverLabel, class HitPicture>
const LinkRow* FindPressedLink(HoverLabel hoverLabel, HitPicture hitPicture)
{
  for (const LinkRow& row : kPressOrder) {
    if (hoverLabel(row.label) == kHoverAlready || hitPicture(row.picture))
      return &row;
  }
  return nullptr;
}

// Where a dragged window goes: its top-left corner moves by the pointer's
// offset from the press point (both in client coordinates).
POINT DragWindowOrigin(POINT windowOrigin, POINT point, POINT dragStart);
