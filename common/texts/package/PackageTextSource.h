// The UI texts of a string package of the framework as the application
// object's text source (UiTextSource.h). Any thread.
#pragma once

#include <Vep.h>

#include "UiTextSource.h"

// A text source of the package's texts, with one reference for the caller,
// who publishes it with the application object's links (AppBinding.h); null
// for a null package. The package is retained while the source lives.
IUiTextSource* CreatePackageTextSource(VepObj stringPackage);
