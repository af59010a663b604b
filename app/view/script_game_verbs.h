#pragma once
// The input script's verbs that play the game from its hub (input_script.h lists them): a season played in the
// window is a script of a few lines, its inbox answered by the rules of the headless runner's answer file.

#include "app/view/input_script.h"

#include <string>

namespace input_script
{

// Where a relative answer file is found: the folder of the script being played.
void SetScriptFolder(const std::string& folder);

bool ParseAnswerRules(sScriptLine& line, std::string& error);
sStepResult RunAnswerRules(cScriptPlayer& player, const sScriptLine& line, std::string& error);

bool ParsePlayUntil(sScriptLine& line, std::string& error);
sStepResult RunPlayUntil(cScriptPlayer& player, const sScriptLine& line, std::string& error);

bool ParseExpectSquad(sScriptLine& line, std::string& error);
sStepResult RunExpectSquad(cScriptPlayer& player, const sScriptLine& line, std::string& error);

bool ParseExpectOnLoan(sScriptLine& line, std::string& error);
sStepResult RunExpectOnLoan(cScriptPlayer& player, const sScriptLine& line, std::string& error);

bool ParseExpectLineup(sScriptLine& line, std::string& error);
sStepResult RunExpectLineup(cScriptPlayer& player, const sScriptLine& line, std::string& error);
bool ParseStartMatch(sScriptLine& line, std::string& error);
sStepResult RunStartMatch(cScriptPlayer& player, const sScriptLine& line, std::string& error);

bool ParseWatchMatch(sScriptLine& line, std::string& error);
sStepResult RunWatchMatch(cScriptPlayer& player, const sScriptLine& line, std::string& error);

} // namespace input_script
