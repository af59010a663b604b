// Category 17: the human manager's own status and the new manager's profile choices (registered by
// RegisterFields_UserStatus, declared with the other registrars).
#pragma once

#include <cstdint>

// The interface text that words a job security of 0..101 (100 less the board's opinion).
int32_t JobSecurityTextId(int32_t value);
// The board's score taken from 100, truncated after the subtraction: a score of 19.5 is 80, not 81.
int32_t JobSecurityFromScore(float score);
