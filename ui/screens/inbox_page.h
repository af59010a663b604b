// The inbox page ("Inbox"): the messages of the sender group selected on the hub, the one shown with a picture
// of its sender, the answers (their own fields act), and the conversation an answer starts with the dialogs its
// waiting functions ask for.
#pragma once

#include <cstdint>

class cUI_Base;

// The inbox's page function (mode 0 enter, 1 update, 2 reset).
int32_t MenuCB_Inbox(cUI_Base* element, int32_t mode);
