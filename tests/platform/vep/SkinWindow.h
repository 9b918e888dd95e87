// A plain window that routes its messages through the framework the way every skinned
// window of the program does, with a log of the element events it receives.
#pragma once

#include <Vep.h>
#include <VepTestHook.h>

#include <mutex>
#include <string>
#include <vector>

struct LoggedEvent {
  std::string element;
  int code;
  intptr_t argument;  // the raw argument
  int value;          // the int the argument points to (scroll), or the argument itself
  std::string name;   // the text the argument points to (radio group changes)
  POINT point;        // the point the argument points to (mouse events and clicks)
  DWORD thread;
};

class EventLog {
 public:
  static int Callback(VepObj element, int code, intptr_t argument, void* context);
  std::vector<LoggedEvent> Take();
  std::vector<LoggedEvent> Peek();
  // Codes in order, leaving out mouse moves and hovers.
  static std::vector<int> Codes(const std::vector<LoggedEvent>& events);

 private:
  std::mutex m_lock;
  std::vector<LoggedEvent> m_events;
};

class SkinWindow {
 public:
  // The skin file is looked up in the engine's skin folder.
  SkinWindow(VepObj engine, const wchar_t* skinName, int width = 0, int height = 0, bool pump = true);
  ~SkinWindow();
  HWND Window() const { return m_window; }
  VepObj Root() const { return m_root; }
  VepObj Find(const char* name) const { return vep::FindElement(m_root, name); }
  void Destroy();

 private:
  HWND m_window = nullptr;
  VepObj m_root = nullptr;
};

// The framework started, an engine whose skin folder is the programs' "UI" folder.
class FrameworkSession {
 public:
  FrameworkSession();
  ~FrameworkSession();
  VepObj Engine() const { return m_engine; }

 private:
  VepObj m_engine = nullptr;
};
