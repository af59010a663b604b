#pragma once
// The page functions that page elements name: registered once at start-up, before the UI root is made.

// Registers every page function with the UI's function registry.
void RegisterMenuCallbacks();
