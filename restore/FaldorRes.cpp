// The restore program's resource library: its texts and dialogs live in
// FaldorRes.rc; the library has no code of its own beyond the runtime's entry.
#include <windows.h>
