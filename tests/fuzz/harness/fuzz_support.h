// What the loaders of the fuzz harness share: the scratch folder their input files are written to and the
// game paths that name them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzz
{

// A folder of this process's own under the system's temporary folder, made on first use and removed at exit.
const std::string& ScratchFolder();
// Writes the bytes to a file under the scratch folder (folders made as needed); the file's native path.
std::string WriteScratchFile(const std::string& relative, const uint8_t* data, size_t size);
// The game path of a native path when the path root is the file system's root, as the loaders here set it.
std::string GamePath(const std::string& native);
// The path root "/" for the game paths above, the engine's system started once.
void UseFileSystemRoot();
const std::string& SampleRoot();

// Loaders by group.
void FeedR2(const uint8_t* data, size_t size);
void FeedArchive(const uint8_t* data, size_t size);
void FeedStringTable(const uint8_t* data, size_t size);
void FeedCharMap(const uint8_t* data, size_t size);
void FeedIff(const uint8_t* data, size_t size);
void FeedZip(const uint8_t* data, size_t size);
void FeedRecordFile(const uint8_t* data, size_t size);
void FeedClubs(const uint8_t* data, size_t size);
void FeedPlayers(const uint8_t* data, size_t size);
void FeedManagers(const uint8_t* data, size_t size);
void FeedSave(const uint8_t* data, size_t size);
void FeedEditedSave(const uint8_t* data, size_t size);
void FeedImage(const uint8_t* data, size_t size);
void FeedTactics(const uint8_t* data, size_t size);
void FeedMessages(const uint8_t* data, size_t size);
void FeedStanding(const uint8_t* data, size_t size);
void FeedScene(const uint8_t* data, size_t size);
void FeedSettings(const uint8_t* data, size_t size);
void FeedSlotFile(const uint8_t* data, size_t size);
void FeedInputScript(const uint8_t* data, size_t size);
void FeedPage(const uint8_t* data, size_t size);
void FeedFlow(const uint8_t* data, size_t size);
void FeedFont(const uint8_t* data, size_t size);
void FeedFieldDescriptions(const uint8_t* data, size_t size);
void FeedSoundList(const uint8_t* data, size_t size);
// Pieces of an input, each but the last after its u32 length (little-endian); a length past the end takes
// what is left.
std::vector<std::pair<const uint8_t*, size_t>> SplitPieces(const uint8_t* data, size_t size, int count);
// Drops the game core the table loaders keep between inputs; a save load makes its own core.
void DropWorldCore();

} // namespace fuzz
