#pragma once
// Where each field of a facility type sits in its 32-byte "NG_FACILITIES.BIN" record (eight little-endian
// words): read by the facility types, written by the content compiler.

namespace facility_bin
{
struct Field
{
    int word;
    int shift;
    int width;
};

constexpr int kWordCount = 8;

constexpr Field kFlagH{0, 0, 1};
constexpr Field kPrice{0, 1, 27};
constexpr Field kLevel{0, 28, 4};
constexpr Field kValueG{1, 0, 4};
constexpr Field kSize{1, 4, 18};
constexpr Field kBuildDays{1, 22, 10};
constexpr Field kWeight5{2, 0, 7};
constexpr Field kFourthText{2, 7, 16};
constexpr Field kWeight4{2, 23, 7};
constexpr Field kCategory{3, 0, 3};
constexpr Field kFifthText{3, 3, 16};
constexpr Field kSecondText{4, 0, 16};
constexpr Field kThirdText{4, 16, 16};
constexpr Field kName{5, 0, 16};
constexpr Field kWeight3{5, 16, 7};
constexpr Field kWeight1{5, 23, 7};
constexpr Field kWeight2{6, 0, 7};
constexpr Field kLifetime{6, 7, 7};
constexpr Field kFlagF{6, 14, 1};
constexpr Field kId{6, 15, 7};
constexpr Field kValueE{6, 22, 7};
constexpr Field kExtra{7, 0, 7};

// Weights 1..5 in order.
constexpr Field kWeights[5] = {kWeight1, kWeight2, kWeight3, kWeight4, kWeight5};
} // namespace facility_bin
