// The pages the schedule list opens for one stored schedule (reschedule, back
// up now): the list hands them the schedule's project file and key before it
// shows them.
#pragma once

#include <string>

class IStoredSchedulePage {
 public:
  virtual ~IStoredSchedulePage() = default;
  virtual void SetSchedule(const std::wstring& projectPath, const std::wstring& key) = 0;
};
