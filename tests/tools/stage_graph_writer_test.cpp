#include "tools/content/stage_graph_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
uint32_t U32(const std::vector<uint8_t>& file, size_t at)
{
    return file.at(at) | file.at(at + 1) << 8 | file.at(at + 2) << 16 | static_cast<uint32_t>(file.at(at + 3)) << 24;
}

std::vector<uint8_t> Build(const std::string& text, bool large = false)
{
    return content::BuildStageGraphFile(content::ParseStageGraphText(text, "stages.txt"), large,
                                        [](uint32_t league) { return std::vector<uint16_t>{uint16_t(league * 10), 7, 9}; });
}

const char* const kGraph = "calendar: c\n"
                           "day: 2002-08-01 | start\n"
                           "days: 2002-12-28 | every=7 | count=2 | match\n"
                           "day: 2003-05-17 | match fixed\n"
                           "day: 2003-05-20 | end fixed\n"
                           "stage: 3 | league | comp=1 | clubs=20 | play=2 | calendar=c | initial=league:1\n"
                           "from: 3 | 1-17\n"
                           "stage: 9 | final | comp=40 | clubs=2 | calendar=c | large\n"
                           "from: 3 | 1-2 | question=15 | fill\n";
} // namespace

TEST(StageGraphWriter, LaysOutStagesLinksDaysAndQuestionNodes)
{
    const std::vector<uint8_t> normal = Build(kGraph);
    EXPECT_EQ(std::string(normal.begin(), normal.begin() + 3), "CMP");
    EXPECT_EQ(U32(normal, 4), 1u); // the large world's final is left out
    EXPECT_EQ(U32(normal, 8), 3u);

    const std::vector<uint8_t> large = Build(kGraph, true);
    EXPECT_EQ(U32(large, 4), 3u); // two stages and the question node
    EXPECT_EQ(U32(large, 8), 10u);
    // The league: id and class word, the rules (round 1, 20 clubs, two plays, 3 and 1 points), access id 1.
    EXPECT_EQ(U32(large, 12), 3u | 1u << 24);
    EXPECT_EQ(U32(large, 16), 1u);
    const uint32_t rules = U32(large, 20);
    EXPECT_EQ(rules >> 1 & 0x1F, 1u);
    EXPECT_EQ(rules >> 6 & 0xFF, 20u);
    EXPECT_EQ(rules >> 14 & 7, 2u);
    EXPECT_EQ(rules >> 18 & 7, 3u);
    EXPECT_EQ(rules >> 21 & 7, 1u);
    EXPECT_EQ(U32(large, 24) >> 9 & 0xFFFF, 1u);
    EXPECT_EQ(U32(large, 12 + 8 + 28), 2u | 3u << 16); // two outputs, three initial clubs
    size_t at = 12 + 8 + 32;
    EXPECT_EQ(U32(large, at), 10u | 7u << 16);
    EXPECT_EQ(U32(large, at + 4), 9u); // the third club, then padding
    at += 8;
    // Outputs in listing order: to itself, then to the question node guarding the final.
    EXPECT_EQ(U32(large, at), 1u | 17u << 8);
    EXPECT_EQ(U32(large, at + 4), 3u | 1u << 24);
    EXPECT_EQ(U32(large, at + 8), 1u | 2u << 8 | 2u << 27);
    EXPECT_EQ(U32(large, at + 12), 10u | 4u << 24);
    at += 16;
    ASSERT_EQ(U32(large, at), 5u);
    // Buckets: 1 Aug 2002 is day 212; 28 Dec 2002 is 361, a week later 4 Jan 2003 is bucket 366 + 3; the fixed
    // match day of 2003 lies in the second year, the fixed end day is found by its day of the year.
    const uint32_t buckets[] = {212, 361, 369, 366 + 136, 139};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(U32(large, at + 4 + 40 * static_cast<size_t>(i) + 8), buckets[i]) << i;
    EXPECT_EQ(U32(large, at + 4 + 40 * 3 + 12), 0x202u);
    // The question node's last word is the question.
    EXPECT_EQ(U32(large, large.size() - 4), 15u);
    EXPECT_EQ(U32(large, large.size() - 60), 10u | 4u << 24);
}

TEST(StageGraphWriter, RefusesFaultsOfTheSource)
{
    const std::string calendar = "calendar: c\nday: 2002-08-01 | start\n";
    for (const std::string& bad : {
             calendar + "day: 2004-01-01 | end\n",                               // outside the template years
             calendar + "day: 2002-02-30 | end\n",                               // no such date
             calendar + "day: 2002-08-02 | party\n",                             // an unknown day kind
             calendar + "stage: 1 | league | clubs=120 | calendar=c\n",          // more clubs than a table keeps
             calendar + "stage: 1 | league | clubs=4\n",                         // no calendar
             calendar + "stage: 1 | semi | clubs=4 | calendar=c\n",              // an unknown round
             calendar + "stage: 1 | league | clubs=4 | calendar=c\nfrom: 1 | 1-4 | question=22\n",
             std::string("from: 1 | 1-4\n"),                                     // a link of no stage
         })
        EXPECT_THROW(content::ParseStageGraphText(bad, "stages.txt"), std::runtime_error) << bad;

    for (const std::string& bad : {
             calendar + "stage: 1 | league | clubs=4 | calendar=x\n",            // an unknown calendar
             calendar + "stage: 1 | league | clubs=4 | calendar=c\nfrom: 2 | 1-4\n",
             calendar + "day: 2002-08-01 | draw\nstage: 1 | league | clubs=4 | calendar=c\n",
             calendar + "stage: 1 | league | clubs=4 | calendar=c\nstage: 1 | pool | clubs=4 | calendar=c\n",
         })
        EXPECT_THROW(Build(bad), std::runtime_error) << bad;
}
