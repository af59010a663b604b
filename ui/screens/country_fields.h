// Category 11: the country screens and the new-game country choice (lists, names and flags, cups, the six
// tick boxes that choose the played countries, fixed numbers, knowledge averages and the best players of a
// nationality).
#pragma once

class cUI_CallbackRegistry;

void RegisterFields_Country(cUI_CallbackRegistry& registry);
