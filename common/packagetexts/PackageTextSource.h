// The UI texts of a string package of the framework as the application
// object's text source (UiTextSource.h). Any thread.
#pragma once

#include <Vep.h>

class CBackupJob;

// Registers the application object's links (AppBinding.h) with the package's
// texts; a null package registers an object without texts. The package is
// retained while registered.
void RegisterApplicationLinks(VepObj stringPackage, CBackupJob* job);
