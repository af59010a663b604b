// tolvane: the game in its own window (or headless with --headless).
#include "app/shell/shell_app.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return RunShell(std::vector<std::string>(argv + 1, argv + argc));
}
