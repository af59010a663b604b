// tolvane-fuzz-seeds <sample root> <content folder> <out folder>: the seed inputs of every fuzz target, made
// from the compiled sample content (and the r2 and character map files the build compiles into the content
// folder), written as <out>/<loader>/<name>. A short sample game is played and saved for the save targets.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/headless/headless_runner.h"
#include "engine/core/zip_stream.h"
#include "harness/fuzz_loaders.h"

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// main sets this before the first seeding call, because Seed builds each target path from it and
// SaveSeeds keeps its temporary save there.
fs::path s_out;
// Goes up once per Seed call and is printed at the end of a successful run.
int s_written = 0;

// A file that cannot be opened gives an empty vector rather than an error, because the iterator of
// a failed stream already equals the end iterator.
Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Creates the loader's folder on demand. A second call with the same loader and name replaces the
// earlier file.
void Seed(const std::string& loader, const std::string& name, const Bytes& bytes)
{
    const fs::path folder = s_out / loader;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ++s_written;
}

// Least significant byte first, whatever the host's byte order: 0x0102 is written as 02 01 00 00.
// The length prefixes and the edit fields below use this form.
void PutU32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}
// Most significant byte first, the order IFF chunk sizes need: 0x0102 is written as 00 00 01 02.
void PutBE(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}
// The left operand is taken by value and extended, so neither of the caller's vectors changes and
// x = x + y works.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A flat name for a path under a root: "ASSETS_HARLAND_CLUBS.BIN".
std::string FlatName(const fs::path& path, const fs::path& root)
{
    // The folders stay part of the name, so files called CLUBS.BIN in two folders do not overwrite
    // each other in the one loader folder.
    std::string name = fs::relative(path, root).string();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// The extension must be passed with its dot and in capitals, since each file's own extension is
// raised to capitals before the comparison. A root that is not a folder gives an empty list.
std::vector<fs::path> FilesWithExtension(const fs::path& root, const std::string& extension)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        std::string ext = entry.path().extension().string();
        // The cast matters: toupper is undefined for a negative char, which a byte above 0x7F can
        // be.
        for (char& c : ext)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (entry.is_regular_file() && ext == extension) files.push_back(entry.path());
    }
    // Directory iteration has no guaranteed order. Sorting keeps the pairing of fonts with
    // character maps in InterfaceSeeds the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Writes the four-letter id, the size and the data. The size leaves out the padding byte that
// keeps the next chunk on an even offset: five data bytes give a size of 5 and 14 bytes in all.
Bytes IffChunk(const char* id, const Bytes& data)
{
    Bytes out(id, id + 4);
    PutBE(out, uint32_t(data.size()));
    out = out + data;
    if (data.size() & 1) out.push_back(0);
    return out;
}
// A group is a chunk whose data starts with a four-letter type, so its size counts those four
// bytes and the padded members. The MIPS list below holds two 10-byte chunks: size 4 + 20 = 24, 32
// bytes in all.
Bytes IffGroup(const char* id, const char* type, const std::vector<Bytes>& members)
{
    Bytes data(type, type + 4);
    for (const Bytes& m : members)
        data = data + m;
    return IffChunk(id, data);
}

void DatabaseSeeds(const fs::path& sample)
{
    for (const fs::path& file : FilesWithExtension(sample, ".BIN"))
    {
        const Bytes bytes = ReadAll(file);
        const std::string name = file.filename().string();
        const std::string flat = FlatName(file, sample);
        if (name == "CLUBS.BIN") Seed("clubs", flat, bytes);
        if (name == "PLAYERS.BIN") Seed("players", flat, bytes);
        if (name == "MANAGERS.BIN") Seed("managers", flat, bytes);
        // The record frame with the record size the file's own count gives.
        if (bytes.size() >= 16)
        {
            // Bytes 8 to 11 hold the count, lowest byte first. The top byte is made unsigned
            // before the shift so that a set high bit does not overflow an int.
            const int32_t count = int32_t(bytes[8] | bytes[9] << 8 | bytes[10] << 16 | uint32_t(bytes[11]) << 24);
            // The 16 header bytes are taken off first: a file of 1,216 bytes with a count of 10
            // gives 1,200 / 10 = 120. A zero or negative count must not reach the division and
            // gives 1.
            const uint32_t recordSize = count > 0 ? uint32_t((bytes.size() - 16) / size_t(count)) : 1;
            // The size goes in front as two bytes, low byte first, so a larger one has no seed in
            // this form; 120 becomes 78 00.
            if (recordSize <= 0xFFFF)
                Seed("record_file", flat, Bytes{uint8_t(recordSize), uint8_t(recordSize >> 8)} + bytes);
        }
    }
    for (const fs::path& texts : FilesWithExtension(sample, ".SIN"))
    {
        fs::path offsets = texts;
        // Changes the copy only; the text file's own path still names the seed.
        offsets.replace_extension(".SOF");
        const Bytes sin = ReadAll(texts);
        Bytes seed;
        // Only the first part needs a length: whatever follows the text bytes is the offset file.
        PutU32(seed, uint32_t(sin.size()));
        Seed("string_table", FlatName(texts, sample), seed + sin + ReadAll(offsets));
    }
}

void ContentSeeds(const fs::path& content)
{
    for (const fs::path& file : FilesWithExtension(content, ".R2"))
        Seed("r2", FlatName(file, content), ReadAll(file));
    // The packed archive: world index and data, locale index and data.
    const fs::path library = content / "LIBRARY";
    // The first three files each follow their length and the fourth takes the rest, so their order
    // is part of the input's form.
    Bytes archive;
    for (const char* name : {"PCWOR.R2", "PCWOR.R2F", "PCENG.R2"})
    {
        const Bytes piece = ReadAll(library / name);
        PutU32(archive, uint32_t(piece.size()));
        archive = archive + piece;
    }
    Seed("archive", "fixture", archive + ReadAll(library / "PCENG.R2F"));
    for (const fs::path& file : FilesWithExtension(content, ".CHR"))
        Seed("char_map", FlatName(file, content), ReadAll(file));
}

// The picture files of the sample, each after the byte that names its kind; the tactics, the English message
// files (BIN and SOF after their lengths) and the standing definitions.
void ContentFileSeeds(const fs::path& sample)
{
    // The position in this list is the kind byte put before the picture, so reordering it would
    // relabel every image seed. The comparison is case-sensitive, unlike FilesWithExtension.
    static constexpr const char* kKinds[] = {".qmg", ".bmp", ".tga", ".jpg", ".png", ".dds", ".hdr"};
    for (const auto& entry : fs::directory_iterator(sample / "ASSETS" / "ART"))
        for (uint8_t kind = 0; kind < std::size(kKinds); ++kind)
            if (entry.path().extension() == kKinds[kind])
                Seed("image", entry.path().filename().string(), Bytes{kind} + ReadAll(entry.path()));
    Seed("tactics", "TACTICS.BIN", ReadAll(sample / "ASSETS" / "TACTICS.BIN"));
    const fs::path english = sample / "ASSETS" / "English";
    const Bytes bin = ReadAll(english / "MESSAGES.BIN");
    const Bytes sof = ReadAll(english / "MESSAGES.SOF");
    Bytes messages;
    PutU32(messages, uint32_t(bin.size()));
    messages = messages + bin;
    PutU32(messages, uint32_t(sof.size()));
    Seed("messages", "English", messages + sof + ReadAll(english / "MESSAGES.SIN"));
    Seed("standing", "standing.r2", ReadAll(sample / "ASSETS" / "standing.r2"));
    Seed("scene", "PITCH.QSC", ReadAll(sample / "ASSETS" / "SCENES" / "PITCH.QSC"));
}

// What the interface reads: the compiled pages, the flow project, each font's metrics with a character map
// and a text, the six field description files and the sound list.
void InterfaceSeeds(const fs::path& sample, const fs::path& content)
{
    for (const fs::path& page : FilesWithExtension(sample / "ASSETS" / "English" / "MENUS", ".MNB"))
        Seed("page", page.filename().string(), ReadAll(page));
    const fs::path system = sample / "ASSETS" / "ASSETS";
    Seed("flow", "FLOW.PRJ", ReadAll(system / "FLOW.PRJ"));
    const std::vector<fs::path> maps = FilesWithExtension(content, ".CHR");
    // Mixes bytes above 0x7F, a line break of two characters, a double space and a long line. Each
    // hex escape is followed by a character that is not a hex digit, which would otherwise be read
    // as part of it.
    const std::string text = "Zo\xEB \xC5ngstr\xF6m, 3-1\r\nthe second line  and a word wider than any box";
    size_t font = 0;
    for (const fs::path& metrics : FilesWithExtension(sample / "ASSETS" / "FONTS", ".MET"))
    {
        const Bytes met = ReadAll(metrics);
        // Maps are handed out in turn: with two maps, five fonts get 0, 1, 0, 1, 0. The empty
        // check also keeps the remainder from dividing by zero.
        const Bytes map = maps.empty() ? Bytes{} : ReadAll(maps[font++ % maps.size()]);
        Bytes seed;
        PutU32(seed, uint32_t(met.size()));
        seed = seed + met;
        PutU32(seed, uint32_t(map.size()));
        Seed("font", metrics.filename().string(), seed + map + Bytes(text.begin(), text.end()));
    }
    // Five pieces carry a length; N_FIELD.SOF is added last without one and takes what remains.
    Bytes fields;
    for (const char* name : {"N_CONT.BIN", "N_CONT.SIN", "N_CONT.SOF", "N_FIELD.BIN", "N_FIELD.SIN"})
    {
        const Bytes piece = ReadAll(system / name);
        PutU32(fields, uint32_t(piece.size()));
        fields = fields + piece;
    }
    Seed("field_descriptions", "sample", fields + ReadAll(system / "N_FIELD.SOF"));
    Seed("sound_list", "Samples.lst", ReadAll(sample / "ASSETS" / "SOUND" / "PC" / "Samples.lst"));
}

void IffSeeds()
{
    Seed("iff", "form.iff",
         IffGroup("FORM", "QMG ",
                  {IffChunk("VERS", {1, 2, 3, 4, 5}), IffChunk("DATA", {9, 8, 7, 6}),
                   IffGroup("LIST", "MIPS", {IffChunk("LEVL", {42}), IffChunk("LEVL", {43, 44})})}));
    // Nests groups three deep. Bytes(33, 1) is 33 bytes of value 1, an odd length that brings in
    // the padding byte; with braces it would be just the two bytes 33 and 1.
    Seed("iff", "cat.iff",
         IffGroup("CAT ", "ANIM",
                  {IffGroup("FORM", "ANIM", {IffChunk("HEAD", Bytes(12, 7))}),
                   IffGroup("LIST", "ANIM", {IffGroup("PROP", "ANIM", {IffChunk("NAME", {'a', 'b', 'c'})}),
                                             IffGroup("FORM", "ANIM", {IffChunk("BODY", Bytes(33, 1))})})}));
}

void ZipSeeds(const fs::path& sample)
{
    cZipStream zip;
    zip.SetHeap(nullptr);
    for (const char* name : {"ASSETS/COUNTRIES.BIN", "ASSETS/STRING.SOF"})
    {
        const Bytes raw = ReadAll(sample / name);
        uint32_t size = 0;
        if (uint8_t* packed = zip.Compress(raw.data(), uint32_t(raw.size()), nullptr, &size))
        {
            // The packed bytes are copied into the seed before FreeResult gives the buffer back.
            Seed("zip", FlatName(sample / name, sample), Bytes(packed, packed + size));
            zip.FreeResult(packed);
        }
    }
    zip.Release();
}

// A short sample game saved: the file without the padding after its last block for the save target. The
// one with a human manager is the edited saves' base: edits that cut or break each chunk's header give them
// a map of the stream.
bool SaveSeeds(const fs::path& sample, const std::string& name, int32_t userClub, int32_t days)
{
    const fs::path file = s_out / (name + ".tmp");
    {
        // The inner scope ends the game before its file is read back and removed.
        cHeadlessGame game;
        if (game.NewGame(sample.string(), kSampleGameSeed, {29}) != 0) return false;
        // Club 0 stands for a game without a human manager.
        if (userClub != 0 && game.JoinAsManager(userClub) != 0) return false;
        if (game.AdvanceDays(days) != days) return false;
        if (game.SaveGame(file.string()) != 0) return false;
    }
    Bytes save = ReadAll(file);
    fs::remove(file);
    const Bytes blocks = UnpackSave(save);
    if (blocks.empty()) return false;
    Seed("save", name + ".sav", PackEditedSave(blocks.data(), blocks.size()));
    // Only the standard sample game goes on to the edited saves; the computer game stops here with
    // its one seed.
    if (userClub != kSampleGameClub || days != kSampleGameDays) return true;

    Seed("edited_save", "unedited", {});
    uint32_t blockIndex = 0;
    // Each block is a four-byte length and its data. Blocks of 5 and 2 bytes start at 0 and 9, and
    // blockIndex counts along for the edits.
    for (size_t at = 0; at + 4 <= blocks.size(); ++blockIndex)
    {
        const uint32_t length = blocks[at] | blocks[at + 1] << 8 | blocks[at + 2] << 16 | uint32_t(blocks[at + 3]) << 24;
        const std::string text(blocks.begin() + at + 4, blocks.begin() + at + 4 + length);
        for (const char* tag : {"TIME", "STADIUM", "CLUBS", "ALLSKILLS", "MANAGER", "PLAYER", "USER", "SCOUT",
                                "COACH", "PHYSIO", "BUSMAN", "LOG_USER", "GLOBALS", "CHECKSUM"})
        {
            // A chunk header: counts and sizes, then the tag at byte 7.
            const size_t found = text.find(std::string(tag) + '\0');
            if (found == std::string::npos || found < 7) continue;
            const uint32_t header = uint32_t(found - 7);
            // An edit is the operation, the block number and the offset in that block, nine bytes
            // in all, then the operation's own data. Operation 3 ends the stream at the offset and
            // has no data; operation 0 carries a count and that many bytes.
            auto edit = [&](uint8_t op, uint32_t offset, std::initializer_list<uint8_t> bytes) {
                Bytes out{op};
                PutU32(out, blockIndex);
                PutU32(out, offset);
                out.insert(out.end(), bytes);
                return out;
            };
            const std::string lower = [&] {
                std::string n = tag;
                for (char& c : n)
                    c = char(std::tolower(static_cast<unsigned char>(c)));
                return n;
            }();
            Seed("edited_save", lower + "_cut", edit(3, header, {}));
            Seed("edited_save", lower + "_cut_in_records", edit(3, header + 40, {}));
            Seed("edited_save", lower + "_no_records", edit(0, header, {2, 0, 0}));
            // The bytes FF 7F are 32,767 with the low byte first, the largest positive 16-bit
            // number.
            Seed("edited_save", lower + "_more_records", edit(0, header, {2, 0xFF, 0x7F}));
            Seed("edited_save", lower + "_record_size", edit(0, header + 2, {2, 0x10, 0x00}));
            // Eight bytes further into the chunk: as 32-bit numbers, -1 and then the lowest
            // negative value.
            Seed("edited_save", lower + "_record_bytes", edit(0, header + 40, {8, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80}));
        }
        at += 4 + length;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: tolvane-fuzz-seeds <sample root> <content folder> <out folder>\n");
        return 2;
    }
    const fs::path sample = fs::absolute(argv[1]);
    s_out = fs::absolute(argv[3]);
    SetFuzzSampleRoot(sample.string());
    DatabaseSeeds(sample);
    ContentSeeds(fs::absolute(argv[2]));
    ContentFileSeeds(sample);
    InterfaceSeeds(sample, fs::absolute(argv[2]));
    IffSeeds();
    ZipSeeds(sample);
    // A failure in the first game skips the second. The seeds written before it stay on disk, and
    // the exit code is 1 rather than the 2 of a wrong call.
    if (!SaveSeeds(sample, "user_game", kSampleGameClub, kSampleGameDays) || !SaveSeeds(sample, "computer_game", 0, 1))
    {
        std::fprintf(stderr, "tolvane-fuzz-seeds: the sample game could not be saved\n");
        return 1;
    }
    std::printf("%d seeds in %s\n", s_written, s_out.string().c_str());
    return 0;
}
