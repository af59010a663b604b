// Content files read outside the game database: picture files, the database tactics, the inbox's message files
// and the standing definitions.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/image/q_image.h"
#include "engine/image/q_image_format.h"
#include "game/clubs/tactics.h"
#include "game/inbox/informer.h"
#include "game/inbox/standings.h"
#include "harness/fuzz_support.h"

namespace fuzz
{
namespace
{
// The picture kinds by the first byte of an input, taken modulo the count.
constexpr const char* kPictureNames[] = {"FUZZ.qmg", "FUZZ.bmp", "FUZZ.tga", "FUZZ.jpg",
                                         "FUZZ.png", "FUZZ.dds", "FUZZ.hdr"};
} // namespace

void FeedImage(const uint8_t* data, size_t size)
{
    if (size < 1) return;
    UseFileSystemRoot();
    static const bool built = (Quarry_lib::qImageFormat_BuildTable(), true);
    (void)built;
    const char* name = kPictureNames[data[0] % std::size(kPictureNames)];
    const std::string path = WriteScratchFile(std::string("ART/") + name, data + 1, size - 1);
    const std::unique_ptr<Quarry_lib::qImage> image = Quarry_lib::qImage::Import(GamePath(path).c_str());
    if (!image) return;
    // Every byte of every level is there to be read.
    uint32_t sum = 0;
    for (int32_t level = 0; level < image->GetLevelCount(); ++level)
    {
        Quarry_lib::qImageLevelInfo info;
        if (!image->GetLevel(level, info)) continue;
        for (uint64_t at = 0; at < info.size; at += 61)
            sum += info.pixels[at];
    }
    (void)sum;
}

void FeedTactics(const uint8_t* data, size_t size)
{
    UseFileSystemRoot();
    const std::string path = WriteScratchFile("TACTICS/ASSETS/TACTICS.BIN", data, size);
    cTactics tactics;
    tactics.LoadBin(GamePath(ScratchFolder() + "/TACTICS").c_str());
    for (int32_t i = 0; i < 28; ++i)
        if (const cTactic* tactic = tactics.GetSlot(i)) (void)tactic->IsDefined();
}

// Three pieces: MESSAGES.BIN, .SOF and .SIN, each but the last after its u32 length.
void FeedMessages(const uint8_t* data, size_t size)
{
    UseFileSystemRoot();
    const std::vector<std::pair<const uint8_t*, size_t>> pieces = SplitPieces(data, size, 3);
    WriteScratchFile("MESSAGES/ASSETS/English/MESSAGES.BIN", pieces[0].first, pieces[0].second);
    WriteScratchFile("MESSAGES/ASSETS/English/MESSAGES.SOF", pieces[1].first, pieces[1].second);
    WriteScratchFile("MESSAGES/ASSETS/English/MESSAGES.SIN", pieces[2].first, pieces[2].second);
    cInformer informer;
    if (informer.LoadTemplates(GamePath(ScratchFolder() + "/MESSAGES").c_str(), "English") != 0) return;
    size_t length = 0;
    for (int32_t id = 0; id < 4096; ++id)
        if (const cMessageTemplate* message = informer.GetTemplate(id))
        {
            if (message->headlineText) length += std::strlen(message->headlineText);
            if (message->bodyText) length += std::strlen(message->bodyText);
        }
    (void)length;
}

void FeedStanding(const uint8_t* data, size_t size)
{
    cStandings standings;
    standings.LoadDefinitionsFrom(data, size);
}

} // namespace fuzz
