#pragma once
// Message maps: each class lists the messages and commands it handles in a
// static table chained to its base class's table. A window offers every
// message to its tables from the most derived class up, and hands what none
// of them takes to the window's previous procedure.
//
//     UV_BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//         MapMouse<WM_MOUSEMOVE, &ThisClass::OnMouseMove>(),
//         MapCommand<ID_HELP, &ThisClass::OnHelp>(),
//     UV_END_MESSAGE_MAP()
//
// Called on the thread that owns the window.

#include "mfc/Geometry.h"

#include <windows.h>

class CCmdTarget;
class CDC;
class CWnd;

// The WM_CTLCOLOR* family shares one entry; the handler learns the kind.
constexpr UINT UV_WM_CTLCOLOR_ANY = 0x0019;

struct MessageEntry {
  UINT message;  // 0 ends a table
  UINT id;       // command id, for WM_COMMAND entries
  LRESULT (*invoke)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
  const MessageMap* (*base)();  // null for the root
  const MessageEntry* entries;  // ends with a zero message
};

class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;

  static const MessageMap* GetThisMessageMap();
  virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }

  // The entry of this object's tables for `message` (and `id` for commands).
  const MessageEntry* FindMessageEntry(UINT message, UINT id) const;
  // Runs the command `id` when a table lists it.
  virtual BOOL OnCmdMsg(UINT id);
};

#define UV_DECLARE_MESSAGE_MAP()                \
 public:                                        \
  static const MessageMap* GetThisMessageMap(); \
  const MessageMap* GetMessageMap() const override;

#define UV_BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
  const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const MessageMap* theClass::GetThisMessageMap()                                   \
  {                                                                                 \
    using ThisClass = theClass;                                                     \
    using BaseClass = baseClass;                                                    \
    static const MessageEntry entries[] = {
#define UV_END_MESSAGE_MAP()                                           \
  MessageEntry { 0, 0, nullptr }                                       \
  }                                                                    \
  ;                                                                    \
  static const MessageMap map{&BaseClass::GetThisMessageMap, entries}; \
  return &map;                                                         \
  }

namespace mfc_detail {
template <class F>
struct HandlerOf;
template <class C, class R, class... A>
struct HandlerOf<R (C::*)(A...)> {
  using Class = C;
};
template <auto Handler>
using ClassOf = typename HandlerOf<decltype(Handler)>::Class;

template <auto Handler>
ClassOf<Handler>* Target(CCmdTarget* target)
{
  return static_cast<ClassOf<Handler>*>(target);
}

// Builds the context and window views of the WM_CTLCOLOR* and
// WM_ERASEBKGND handlers (defined with the window class).
LRESULT InvokeCtlColor(CCmdTarget* target, WPARAM wParam, LPARAM lParam,
                       HBRUSH (*call)(CCmdTarget*, CDC*, CWnd*, UINT));
LRESULT InvokeEraseBkgnd(CCmdTarget* target, WPARAM wParam, BOOL (*call)(CCmdTarget*, CDC*));
}  // namespace mfc_detail

// void OnX(UINT flags, CPoint point): client-coordinate mouse messages.
template <UINT Message, auto Handler>
MessageEntry MapMouse()
{
  return {Message, 0, [](CCmdTarget* t, WPARAM wParam, LPARAM lParam) -> LRESULT {
            (mfc_detail::Target<Handler>(t)->*Handler)(static_cast<UINT>(wParam), CPoint(lParam));
            return 0;
          }};
}

// void OnX(): WM_PAINT, WM_DESTROY and other messages without arguments.
template <UINT Message, auto Handler>
MessageEntry MapPlain()
{
  return {Message, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT {
            (mfc_detail::Target<Handler>(t)->*Handler)();
            return 0;
          }};
}

// BOOL OnEraseBkgnd(CDC *dc)
template <auto Handler>
MessageEntry MapEraseBkgnd()
{
  return {WM_ERASEBKGND, 0, [](CCmdTarget* t, WPARAM wParam, LPARAM) -> LRESULT {
            return mfc_detail::InvokeEraseBkgnd(
                t, wParam, [](CCmdTarget* t2, CDC* dc) { return (mfc_detail::Target<Handler>(t2)->*Handler)(dc); });
          }};
}

// HBRUSH OnCtlColor(CDC *dc, CWnd *control, UINT kind): kind is CTLCOLOR_EDIT,
// CTLCOLOR_STATIC, CTLCOLOR_DLG and so on.
template <auto Handler>
MessageEntry MapCtlColor()
{
  return {UV_WM_CTLCOLOR_ANY, 0, [](CCmdTarget* t, WPARAM wParam, LPARAM lParam) -> LRESULT {
            return mfc_detail::InvokeCtlColor(t, wParam, lParam, [](CCmdTarget* t2, CDC* dc, CWnd* wnd, UINT kind) {
              return (mfc_detail::Target<Handler>(t2)->*Handler)(dc, wnd, kind);
            });
          }};
}

// HCURSOR OnQueryDragIcon()
template <auto Handler>
MessageEntry MapQueryDragIcon()
{
  return {WM_QUERYDRAGICON, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT {
            return reinterpret_cast<LRESULT>((mfc_detail::Target<Handler>(t)->*Handler)());
          }};
}

// void OnCommand(): a command id (menu, accelerator, button or control).
template <UINT Id, auto Handler>
MessageEntry MapCommand()
{
  return {WM_COMMAND, Id, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT {
            (mfc_detail::Target<Handler>(t)->*Handler)();
            return 0;
          }};
}
