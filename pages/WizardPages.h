// The wizard pages of the main window: the program gives each page number its
// class here, before the main window exists.
#pragma once

// Registers the factory of every page family with the main window's page table.
void RegisterWizardPages();
