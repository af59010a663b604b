// Category 17: the human manager's own status and the new manager's profile choices (registered by
// RegisterFields_UserStatus, declared with the other registrars).
#pragma once

#include <cstdint>

// The interface text that words a job security of 0..101 (100 less the board's opinion).
int32_t JobSecurityTextId(int32_t value);
