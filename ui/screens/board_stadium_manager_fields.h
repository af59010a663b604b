// Three small categories: a club's board figures (3), a stadium's name and capacity (22) and a manager's
// record by competition group with its percentages, honours and rating percentile (2).
#pragma once

class cUI_CallbackRegistry;

void RegisterFields_Numbers(cUI_CallbackRegistry& registry);
void RegisterFields_Stadium(cUI_CallbackRegistry& registry);
void RegisterFields_Manager(cUI_CallbackRegistry& registry);
