/*
 * Checks how an informer loads a language's three message files: packed records, a block of texts
 * and the offsets into it. The fixture writes them into a scratch folder, either from hand-packed
 * bytes or from sources run through the content compiler, and then loads them back by language
 * name. The cases cover the unpacking of record bits, the refusal of files that are damaged or
 * absent, and files cut at many lengths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/inbox/informer.h"
#include "support/scratch_folder.h"
#include "tools/content/messages_writer.h"
#include "tools/content/record_file_writer.h"
#include "tools/content/source_text.h"

namespace
{
// A language folder of hand-made message files under a scratch root.
class MessageFilesTest : public ::testing::Test
{
protected:
    // The three files depend on each other: a record holds text indices, an index picks a 4-byte
    // offset in SOF, and the offset points into SIN. They are therefore written together, so that
    // no case mixes in a file left by an earlier call.
    void Write(const std::vector<uint8_t>& records, const std::vector<uint8_t>& sin,
               const std::vector<uint8_t>& sof)
    {
        root.Write("ASSETS/English/MESSAGES.BIN", records);
        root.Write("ASSETS/English/MESSAGES.SIN", sin);
        root.Write("ASSETS/English/MESSAGES.SOF", sof);
    }
    // The files the content compiler makes from these sources.
    void Compile(const std::string& templates, const std::string& texts)
    {
        const auto english = content::ParseMessageTextsText(texts, "texts");
        const content::MessageFiles files = content::BuildMessageFiles(
            content::ParseMessageTemplatesText(templates, "messages"), english, english);
        Write(files.records, files.texts.texts, files.texts.offsets);
    }
    // One raw record: w2 holds the id and whatever bits the case sets; both texts are index 0.
    static std::vector<uint8_t> Record(uint32_t w0, uint32_t w1, uint32_t w2)
    {
        // Three 32-bit words make 12 bytes, the record size the tests pass to BuildRecordFile.
        std::vector<uint8_t> record(12);
        content::PutLittleEndian(record, 0, w0);
        content::PutLittleEndian(record, 4, w1);
        content::PutLittleEndian(record, 8, w2);
        return record;
    }
    int32_t Load() { return informer.LoadTemplates(".", "English"); }

    ScratchRoot root;
    cInformer informer;
};

TEST_F(MessageFilesTest, RecordsBecomeTemplates)
{
    const std::vector<uint8_t> sin = {'H', 0, 'B', 0};
    std::vector<uint8_t> sof(8);
    // The first offset stays 0 from the zeroed vector, so index 0 reads "H" and index 1 starts at
    // byte 2, "B".
    content::PutLittleEndian(sof, 4, 2);
    const std::vector<std::vector<uint8_t>> records = {
        Record(0, 0 | 1u << 16, 5 | 3u << 11 | 2u << 16 | 1u << 23), // id 5: delay 3, class 2, bit 0
        Record(1 | 77u << 1, 0, 5 | 1u << 14),                       // id 5 again: the first wins
        Record(0, 0, 6 | 1u << 14),                                  // only bit 14: filter bit 7
        Record(0, 0, 7 | 1u << 24),                                  // only bit 24: filter bit 8
        Record(1 | 77u << 1, 0, 8 | 1u << 21 | 1u << 15),            // extra flag, parameter, bits 1 and 6
        Record(0, 0, 0),                                             // id 0
        Record(0, 0, 2013),                                          // beyond the types
    };
    Write(content::BuildRecordFile(12, records), sin, sof);
    ASSERT_EQ(Load(), 0);
    // Seven records give four templates, ids 5 to 8: the repeated 5, the id 0 and the id 2013 add
    // nothing.
    EXPECT_EQ(informer.CountTemplates(), 4);

    const cMessageTemplate* five = informer.GetTemplate(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetDelayDays(), 3);
    EXPECT_EQ(five->GetMessageClass(), 2);
    EXPECT_EQ(five->filterFlags, 1u);
    EXPECT_STREQ(five->headlineText, "H");
    EXPECT_STREQ(five->bodyText, "B");
    EXPECT_EQ(informer.GetTemplate(6)->filterFlags, 0x80u);
    EXPECT_EQ(informer.GetTemplate(7)->filterFlags, 0x100u);
    // The first word holds the extra flag in bit 0 and the parameter above it, so 77 moves from
    // bit 1 there to bit 10 of the filter flags.
    EXPECT_EQ(informer.GetTemplate(8)->filterFlags,
              kFilterShortlisted | kFilterNextOpponent | kFilterExtra | 77u << 10);
    EXPECT_EQ(informer.GetTemplate(0), nullptr);
    EXPECT_EQ(informer.GetTemplate(2013), nullptr);
}

TEST_F(MessageFilesTest, BadFilesAreRefusedAndBadTextsReadAsMissing)
{
    Compile("1 0 0 always\n2 0 0 always\n", "1: One | First\n2: Two | Second\n");
    ASSERT_EQ(Load(), 0);
    EXPECT_STREQ(informer.GetTemplate(2)->bodyText, "Second");

    // A count beyond the records there: nothing is loaded.
    std::vector<uint8_t> records = content::BuildRecordFile(12, {Record(0, 0, 1)});
    // Overwrites the record count in the file's header, which now claims three records where one
    // follows.
    content::PutLittleEndian(records, 8, 3);
    const std::vector<uint8_t> sin = {'A', 0, 'B'}; // the second text has no end
    std::vector<uint8_t> sof(12);
    content::PutLittleEndian(sof, 4, 2);
    content::PutLittleEndian(sof, 8, 99);
    Write(records, sin, sof);
    // A fresh informer, because the fixture's own already holds the two compiled templates and
    // could not show a count of zero.
    cInformer other;
    EXPECT_EQ(other.LoadTemplates(".", "English"), cInformer::kLoadRefused);
    EXPECT_EQ(other.CountTemplates(), 0);

    // Text indices past the offsets, offsets past the texts and texts without an end read as missing.
    records = content::BuildRecordFile(
        12, {Record(0, 0 | 7u << 16, 1), Record(0, 2 | 1u << 16, 2), Record(0, 0 | 2u << 16, 3)});
    // The same texts and offsets as before, now with an honest count: the load succeeds on the
    // informer that was just refused, and only the bad texts are lost.
    Write(records, sin, sof);
    ASSERT_EQ(other.LoadTemplates(".", "English"), 0);
    EXPECT_STREQ(other.GetTemplate(1)->headlineText, "A");
    EXPECT_EQ(other.GetTemplate(1)->bodyText, nullptr); // index 7 of 3
    EXPECT_EQ(other.GetTemplate(2)->bodyText, nullptr); // "B" runs to the end of the block
    EXPECT_EQ(other.GetTemplate(3)->bodyText, nullptr); // offset 99 of 3

    // The records and offsets stay in place, so one absent file is enough for the missing result.
    std::filesystem::remove(root.Folder() / "ASSETS/English/MESSAGES.SIN");
    cInformer missing;
    EXPECT_EQ(missing.LoadTemplates(".", "English"), cInformer::kLoadMissing);
    EXPECT_EQ(missing.CountTemplates(), 0);
}
TEST_F(MessageFilesTest, CutFilesNeverReadPastTheirEnds)
{
    const auto english =
        content::ParseMessageTextsText("1: One | First\n2: Two | Second\n3: Three | Third\n", "t");
    const content::MessageFiles files = content::BuildMessageFiles(
        content::ParseMessageTemplatesText("1-3 0 0 always\n", "m"), english, english);
    // Steps of 3 bytes end inside 12-byte records as well as between them. The remainders keep the
    // text and offset prefixes shorter than their full files and wrap at different lengths, which
    // varies how the three cuts combine.
    for (size_t cut = 0; cut <= files.records.size(); cut += 3)
    {
        const std::vector<uint8_t> records(files.records.begin(), files.records.begin() + cut);
        const std::vector<uint8_t> sin(files.texts.texts.begin(),
                                       files.texts.texts.begin() + cut % files.texts.texts.size());
        const std::vector<uint8_t> sof(files.texts.offsets.begin(),
                                       files.texts.offsets.begin() + cut % files.texts.offsets.size());
        Write(records, sin, sof);
        cInformer cutInformer;
        const int32_t result = cutInformer.LoadTemplates(".", "English");
        SCOPED_TRACE(cut);
        // Which result comes back depends on the cut, so any of the three will do; what matters is
        // the texts that a successful load hands out.
        EXPECT_TRUE(result == 0 || result == cInformer::kLoadRefused || result == cInformer::kLoadMissing);
        for (int32_t id = 1; id <= 3; ++id)
        {
            const cMessageTemplate* tmpl = cutInformer.GetTemplate(id);
            if (tmpl && tmpl->bodyText)
            {
                // A text and its ending zero must both fit in the block, so its length is strictly
                // below the block's size: "One" needs at least 4 bytes.
                EXPECT_LT(std::string(tmpl->bodyText).size(), sin.size());
            }
        }
    }
}
} // namespace
