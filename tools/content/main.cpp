// tolvane-content: compiles the readable content sources into the game's binary formats.
//
//   tolvane-content r2 [--codepage 1252|1251|raw] <source> <output.r2>
//   tolvane-content strings [--codepage 1252|1251|raw] <source> <output.SIN>   (also writes <output>.SOF)
//   tolvane-content pack --platform PC --out <folder> --world <folder> [--locale ENG=<folder>]...
//   tolvane-content characteristics <source> <ASSETS folder> <language folder>
//   tolvane-content char-skills [--codepage 1252|1251|raw] [--texts <language source>] <source> <folder>
//       writes CHARACTER_SKILLS.BIN, .SIN and .SOF into the folder
//   tolvane-content world [--scale normal|large] <source folder> <asset root>
//   tolvane-content disclosers <source> <output.BIN>
//   tolvane-content managers <source> <output.BIN>   (an explicit list; the world compiles its own managers)
//   tolvane-content image <source> <output folder>   (the picture files the source names)
//   tolvane-content messages <messages.txt> <texts folder> <asset root>   (every language's MESSAGES.*)
//   tolvane-content formations <source> <ASSETS folder>   (the 25 <code>.for and posinfo.bin)
//   tolvane-content scripts <scripts folder> <asset root>   (every language's SCRIPTS/<Language>/*)
//   tolvane-content font [--font-dir DIR] <source> <output folder>
//   tolvane-content scene <source> <output folder>   (the scene file the source names)
//   tolvane-content facilities <source> <asset root>   (every language's NG_FACILITIES.*)
//   tolvane-content progressor <progressor.txt> <asset root>   (every language's PROGRESSOR.*)
//   tolvane-content page <set folder> <asset root>   (every language's MENUS/<NAME>.MNB)
//   tolvane-content flow <set folder> <asset root>   (the flow project and its exception pages)
//   tolvane-content sound <source> <asset root>   (ASSETS/SOUND/PC: the sample bank and the streams)
//   tolvane-content fields <source> <ASSETS folder>   (N_CONT and N_FIELD with their name tables)
//   tolvane-content texgraph <source> <TEXGPH.BIN>   (the texture usage graph the start-up preloads by)
#include "engine/scene/q_program_start.h"
#include "tools/content/archive_packer.h"
#include "tools/content/char_skills_writer.h"
#include "tools/content/characteristics_writer.h"
#include "tools/content/codepage.h"
#include "tools/content/disclosers_writer.h"
#include "tools/content/facilities_writer.h"
#include "tools/content/font_writer.h"
#include "tools/content/formations_writer.h"
#include "tools/content/image_source.h"
#include "tools/content/scripts_writer.h"
#include "tools/content/managers_writer.h"
#include "tools/content/messages_writer.h"
#include "tools/content/flow_writer.h"
#include "tools/content/fields_writer.h"
#include "tools/content/page_writer.h"
#include "tools/content/progressor_writer.h"
#include "tools/content/r2_text.h"
#include "tools/content/scene_writer.h"
#include "tools/content/sound_writer.h"
#include "tools/content/string_table_writer.h"
#include "tools/content/texgraph_writer.h"
#include "tools/content/world_compiler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Printed when no command is given and after every UsageError. It is plain data, not tied to the
// chain of comparisons in main, so a new command has to be added in both places.
const char kUsage[] =
    "usage:\n"
    "  tolvane-content r2 [--codepage 1252|1251|raw] <source> <output.r2>\n"
    "  tolvane-content strings [--codepage 1252|1251|raw] <source> <output.SIN>\n"
    "  tolvane-content pack --platform PC --out <folder> --world <folder> [--locale ENG=<folder>]...\n"
    "  tolvane-content characteristics <source> <ASSETS folder> <language folder>\n"
    "  tolvane-content char-skills [--codepage 1252|1251|raw] [--texts <language source>] <source> <folder>\n"
    "  tolvane-content world [--scale normal|large] <source folder> <asset root>\n"
    "  tolvane-content disclosers <source> <output.BIN>\n"
    "  tolvane-content managers <source> <output.BIN>\n"
    "  tolvane-content image <source> <output folder>\n"
    "  tolvane-content messages <messages.txt> <texts folder> <asset root>\n"
    "  tolvane-content formations <source> <ASSETS folder>\n"
    "  tolvane-content scripts <scripts folder> <asset root>\n"
    "  tolvane-content font [--font-dir DIR] <source> <output folder>\n"
    "  tolvane-content scene <source> <output folder>\n"
    "  tolvane-content facilities <source> <asset root>\n"
    "  tolvane-content progressor <progressor.txt> <asset root>\n"
    "  tolvane-content page <set folder> <asset root>\n"
    "  tolvane-content flow <set folder> <asset root>\n"
    "  tolvane-content sound <source> <asset root>\n"
    "  tolvane-content fields <source> <ASSETS folder>\n"
    "  tolvane-content texgraph <source> <TEXGPH.BIN>\n";

// A mistake in the command line itself. main answers it with the message, the usage text and exit
// code 2, whereas any other std::exception gives the message alone and exit code 1. The type is
// local to this source file, so the commands that live in the content namespace cannot throw it: a
// wrong argument count in RunMessagesCommand, for one, ends with code 1 and no usage text.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Reads the whole file into one string. An empty file gives an empty string and leaves it to the
// parser to accept or refuse it; only a file that cannot be opened throws, with its path in front
// of the message.
std::string ReadText(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk, so line ends are not translated and the
    // parsers see the same text on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits "--codepage N" from the two positional arguments.
void SourceAndOutput(const std::vector<std::string>& args, content::eCodepage& codepage, std::string& source,
                     std::string& output)
{
    // Options may stand before, between or after the positional arguments, since those are
    // collected apart and counted only at the end. The codepage is written only when the option is
    // present, so the caller must set its default first; if the option is repeated, the last one
    // wins.
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--codepage")
        {
            if (i + 1 >= args.size() || !content::ParseCodepage(args[i + 1], codepage))
                throw UsageError("--codepage takes 1252, 1251 or raw");
            // Steps over the value, which would otherwise be taken for a positional argument. With
            // "--codepage 1251 a.txt b.r2" the loop visits indexes 0, 2 and 3 and leaves exactly
            // two positional arguments.
            ++i;
        }
        else if (args[i].rfind("--", 0) == 0)
            throw UsageError("unknown option " + args[i]);
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 2) throw UsageError("expected a source and an output");
    source = positional[0];
    output = positional[1];
}

int RunR2(const std::vector<std::string>& args)
{
    // The default that holds when no --codepage is given; SourceAndOutput leaves it alone in that
    // case.
    content::eCodepage codepage = content::eCodepage::Cp1252;
    std::string source, output;
    SourceAndOutput(args, codepage, source, output);
    // The arguments are evaluated before the call, so a source that cannot be read or compiled
    // throws while the previous output file is still untouched. The source path is passed on
    // beside the text because the compiler gets only a string and needs a name for it.
    content::WriteFileAtomically(output, content::CompileR2Text(ReadText(source), source, codepage));
    return 0;
}

int RunStrings(const std::vector<std::string>& args)
{
    content::eCodepage codepage = content::eCodepage::Cp1252;
    std::string source, output;
    SourceAndOutput(args, codepage, source, output);
    // Texts and offsets come out of one build and belong together: the offsets describe this very
    // text block, so neither file may be replaced without the other.
    const content::StringTableImage image =
        content::BuildStringTable(content::ParseStringTableText(ReadText(source), source, codepage));
    content::WriteFileAtomically(output, image.texts);
    content::WriteFileAtomically(content::OffsetPathFor(output), image.offsets);
    return 0;
}

// Takes --texts out of the arguments first and hands the rest to SourceAndOutput, which would
// refuse it as an unknown option. The second positional argument is a folder here, not a file,
// because three files with fixed names go into it.
int RunCharSkills(const std::vector<std::string>& args)
{
    content::eCodepage codepage = content::eCodepage::Cp1252;
    std::string source, folder, texts;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] != "--texts")
            rest.push_back(args[i]);
        else if (i + 1 < args.size())
            texts = args[++i];
        else
            throw UsageError("--texts needs a value");
    }
    SourceAndOutput(rest, codepage, source, folder);
    std::vector<content::CharSkillTypeSource> types = content::ParseCharSkillsText(ReadText(source), source, codepage);
    // The language source goes through the same parser and codepage as the main one. This has to
    // happen before BuildCharSkillFiles, which works from the types as they stand at that moment.
    // Without --texts, or with an empty value for it, the main source is used alone.
    if (!texts.empty())
        content::ApplyCharSkillTexts(types, content::ParseCharSkillsText(ReadText(texts), texts, codepage), texts);
    const content::CharSkillFiles files = content::BuildCharSkillFiles(types);
    const std::filesystem::path out(folder);
    // Done only after both sources have been parsed and the files built, so a faulty source does
    // not leave a new empty folder behind.
    std::filesystem::create_directories(out);
    content::WriteFileAtomically(out / "CHARACTER_SKILLS.BIN", files.records);
    content::WriteFileAtomically(out / "CHARACTER_SKILLS.SIN", files.texts.texts);
    content::WriteFileAtomically(out / "CHARACTER_SKILLS.SOF", files.texts.offsets);
    return 0;
}

int RunPack(const std::vector<std::string>& args)
{
    content::PackRequest request;
    // These flags record that the option was given, not that its value is usable: an empty folder
    // name still counts as given.
    bool haveOut = false, haveWorld = false;
    // Options come in pairs: a name and its value.
    for (size_t i = 0; i < args.size(); i += 2)
    {
        // A name at the end of the list has no value. The value is taken as it stands, even when
        // it looks like an option: "--out --world x" makes "--world" the output folder and then
        // fails with "x needs a value".
        if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
        const std::string& value = args[i + 1];
        if (args[i] == "--platform")
            request.platform = value;
        else if (args[i] == "--out")
            request.outputFolder = value, haveOut = true;
        else if (args[i] == "--world")
            request.worldRoot = value, haveWorld = true;
        else if (args[i] == "--locale")
        {
            // Only the first '=' separates, so a folder name may contain more of them: "ENG=a=b"
            // gives the code "ENG" and the folder "a=b". An empty code is refused.
            const size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) throw UsageError("--locale takes CODE=<folder>");
            // Each --locale adds an entry in command line order; a code given twice is passed on
            // twice.
            request.locales.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        }
        else
            throw UsageError("unknown option " + args[i]);
    }
    // The platform and the locales are not demanded here; without them the request keeps whatever
    // PackRequest starts with.
    if (!haveOut || !haveWorld) throw UsageError("pack needs --out and --world");
    // Filled by PackArchives and shown as warnings on stderr. They do not change the exit code, so
    // a pack with skipped entries still ends with 0.
    std::vector<std::string> skipped;
    content::PackArchives(request, &skipped);
    for (const std::string& line : skipped)
        std::fprintf(stderr, "tolvane-content: warning: %s\n", line.c_str());
    return 0;
}
// CHAR_BLENDERS.BIN and CHARACTER_TYPES.BIN into the ASSETS folder, CHARACTERISTICS.BIN into the language's.
int RunCharacteristics(const std::vector<std::string>& args)
{
    if (args.size() != 3) throw UsageError("expected a source, an ASSETS folder and a language folder");
    // Without this check a mistyped option would be used as a path, as all three arguments are
    // positional. The count is tested first, so an extra option is reported as a wrong count.
    for (const std::string& a : args)
        if (a.rfind("--", 0) == 0) throw UsageError("unknown option " + a);
    // One source holds all three tables, so it is parsed once, before any folder is made or file
    // written.
    const content::CharacteristicsSource source =
        content::ParseCharacteristicsText(ReadText(args[0]), args[0]);
    const std::filesystem::path assets = args[1], language = args[2];
    std::filesystem::create_directories(assets);
    std::filesystem::create_directories(language);
    content::WriteFileAtomically(language / "CHARACTERISTICS.BIN",
                                 content::BuildCharacteristicsFile(source.characteristics));
    content::WriteFileAtomically(assets / "CHAR_BLENDERS.BIN", content::BuildBlendersFile(source.blenders));
    content::WriteFileAtomically(assets / "CHARACTER_TYPES.BIN",
                                 content::BuildCharacterTypesFile(source.types));
    return 0;
}

// The sample world's asset tree (ASSETS\...) under the asset root.
int RunWorld(const std::vector<std::string>& args)
{
    // The scale used when --scale is absent.
    content::eWorldScale scale = content::eWorldScale::Normal;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--scale")
        {
            if (i + 1 >= args.size() || !content::ParseWorldScale(args[i + 1], scale))
                throw UsageError("--scale takes normal or large");
            // Skips the scale's name, as SourceAndOutput does with the codepage.
            ++i;
        }
        else if (args[i].rfind("--", 0) == 0)
            throw UsageError("unknown option " + args[i]);
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 2) throw UsageError("expected a source folder and an asset root");
    // The whole world is built in memory first, so an error in the sources is thrown before
    // WriteWorld puts anything under the asset root.
    const content::WorldImage image = content::BuildWorld(content::ReadWorldSources(positional[0]), scale);
    content::WriteWorld(image, positional[1]);
    return 0;
}
// A source and an output file, no options.
void PlainSourceAndOutput(const std::vector<std::string>& args)
{
    // This function only checks the arguments and prepares the output folder; it returns nothing.
    // Its callers index args[0] and args[1] directly and rely on it having thrown for any other
    // count, so it must be their first call.
    for (const std::string& a : args)
        if (a.rfind("--", 0) == 0) throw UsageError("unknown option " + a);
    if (args.size() != 2) throw UsageError("expected a source and an output");
    // A bare file name such as "out.BIN" has an empty parent path, meaning the current folder, and
    // then there is nothing to create.
    const std::filesystem::path folder = std::filesystem::path(args[1]).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
}

// Like the texgraph and managers commands, this is one chain: read, parse, build, write. The inner
// calls finish before the write starts, so an error in any of them leaves the old output in place.
int RunDisclosers(const std::vector<std::string>& args)
{
    PlainSourceAndOutput(args);
    content::WriteFileAtomically(
        args[1], content::BuildDisclosersFile(content::ParseDisclosersText(ReadText(args[0]), args[0])));
    return 0;
}

int RunFormations(const std::vector<std::string>& args)
{
    // Does its own checks instead of calling PlainSourceAndOutput, because the second argument is
    // a folder: that function would create the folder's parent.
    for (const std::string& a : args)
        if (a.rfind("--", 0) == 0) throw UsageError("unknown option " + a);
    if (args.size() != 2) throw UsageError("expected a source and an ASSETS folder");
    content::WriteFormationFiles(content::ParseFormationsText(ReadText(args[0]), args[0]), args[1]);
    return 0;
}

int RunTexGraph(const std::vector<std::string>& args)
{
    PlainSourceAndOutput(args);
    content::WriteFileAtomically(
        args[1], content::BuildTexGraphFile(content::ParseTexGraphText(ReadText(args[0]), args[0])));
    return 0;
}

int RunManagers(const std::vector<std::string>& args)
{
    PlainSourceAndOutput(args);
    content::WriteFileAtomically(
        args[1], content::BuildManagersFile(content::ParseManagerListText(ReadText(args[0]), args[0])));
    return 0;
}
} // namespace

// Exit codes: 0 for success, 2 for a wrong command line, 1 for a failure while working. Commands
// that live in the content namespace return their own code, which is passed on as it is.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Comes after the argument check and before the dispatch, so a bare call only prints the usage
    // and every command runs with the start-up done.
    RunProgramStartUp();
    const std::string command = argv[1];
    // With a command but no further arguments argc is 2, both pointers are equal and the list is
    // empty. The commands therefore count their arguments without the program's and the command's
    // name.
    const std::vector<std::string> args(argv + 2, argv + argc);
    try
    {
        // Names are compared exactly, so "R2" is an unknown command.
        if (command == "r2") return RunR2(args);
        if (command == "strings") return RunStrings(args);
        if (command == "pack") return RunPack(args);
        if (command == "characteristics") return RunCharacteristics(args);
        if (command == "char-skills") return RunCharSkills(args);
        if (command == "world") return RunWorld(args);
        if (command == "disclosers") return RunDisclosers(args);
        if (command == "managers") return RunManagers(args);
        if (command == "image") return content::RunImageCommand(args);
        if (command == "messages") return content::RunMessagesCommand(args);
        if (command == "formations") return RunFormations(args);
        if (command == "facilities") return content::RunFacilitiesCommand(args);
        if (command == "scripts")
        {
            if (args.size() != 2) throw UsageError("expected a scripts folder and an asset root");
            // CompileScripts returns a number, and anything not above zero becomes exit code 1. No
            // message is printed here in that case, unlike for an exception.
            return content::CompileScripts(args[0], args[1]) > 0 ? 0 : 1;
        }
        if (command == "font") return content::RunFontCommand(args);
        if (command == "scene") return content::RunSceneCommand(args);
        if (command == "progressor") return content::RunProgressorCommand(args);
        if (command == "page") return content::RunPageCommand(args);
        if (command == "flow") return content::RunFlowCommand(args);
        if (command == "sound") return content::RunSoundCommand(args);
        if (command == "fields") return content::RunFieldsCommand(args);
        if (command == "texgraph") return RunTexGraph(args);
        // Reached only when no comparison matched, as each branch above returns or throws.
        throw UsageError("unknown command '" + command + "'");
    }
    catch (const UsageError& e)
    {
        // This handler must stay ahead of the one for std::exception. UsageError derives from it,
        // handlers are tried in order, and the general one would otherwise swallow it and lose the
        // usage text and the code 2.
        std::fprintf(stderr, "tolvane-content: %s\n%s", e.what(), kUsage);
        return 2;
    }
    catch (const std::exception& e)
    {
        // Takes the parsers' and writers' errors, which carry the file name and often the line in
        // their own text, so only the program's name is added.
        std::fprintf(stderr, "tolvane-content: %s\n", e.what());
        return 1;
    }
}
