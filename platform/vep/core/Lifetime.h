// Start-up and shutdown of the four libraries. Each part is started and stopped on
// its own; they may be started in any order, and objects work as soon as the core
// library is loaded (the two run modes of the program start the parts in different
// orders, and the string package may be read before the window parts are up).
#pragma once

namespace vepcore {

enum LibraryPart { PART_CORE = 0, PART_ENGINE = 1, PART_IMAGE = 2, PART_INTER = 3 };

// 1 on success; a stop without a start answers 0. Starts are counted, so nested
// starts need as many stops.
int StartPart(LibraryPart part);
int StopPart(LibraryPart part);
bool IsPartStarted(LibraryPart part);

// Engine option 0, as Vep0ConfigEngine received it.
int EngineOption();
void SetEngineOption(int value);

}  // namespace vepcore
