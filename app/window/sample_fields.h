// The sample host's field callbacks. The game program's screens register the real ones; until they exist,
// these stand in for them so that the sample pages' buttons and fields do something the walk can see.
#pragma once

namespace platform
{
class WindowSystem;
}

// Registers every sample callback (this file's and the other sample helpers' files') in the UI root's
// registry; the quit button's callback asks the window system to end the program.
void RegisterSampleFields(platform::WindowSystem& windows);

// The front end's own fields: the quit dialog's Yes.
void RegisterSampleFrontEndFields(platform::WindowSystem& windows);
