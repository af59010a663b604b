#pragma once
// Kept for the tests that still include it by this name.
#include "support/scratch_folder.h"
