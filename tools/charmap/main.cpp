// tolvane-charmap: writes the character map files of the game fonts, "QV_EURO.CHR" (code page 1252) and
// "QV_RUSS.CHR" (code page 1251), into the folder given on the command line.

#include <cstdio>
#include <string>

#include "chr_writer.h"
#include "engine/core/code_pages.h"

namespace
{
bool WriteCodePage(const code_pages::CodePage& page, const std::string& folder)
{
    std::vector<uint8_t> upper, lower;
    code_pages::BuildCaseMaps(page, upper, lower);
    const chr_writer::ChrImage image = chr_writer::MakeByteImage(upper, lower);
    const std::string path = folder + "/" + page.fileName;
    if (!chr_writer::WriteBytes(path, chr_writer::Encode(image)))
    {
        std::fprintf(stderr, "tolvane-charmap: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tolvane-charmap <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok =
        WriteCodePage(code_pages::Western(), folder) && WriteCodePage(code_pages::Cyrillic(), folder);
    return ok ? 0 : 1;
}
