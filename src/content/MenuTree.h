#pragma once

// Loads the vehicle configuration and registers every page of the menu.
void InitializeMenu();
