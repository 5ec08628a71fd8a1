// The project file's record codec: bytes and record, both ways, with no
// file involved.

#include "model/projectfile.h"
#include "recordfixtures.h"
#include "testnames.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kelvane;
using namespace kelvane::testrecords;
using kelvane::testnames::tagOf;

namespace {

// Bytes as lower-case two-digit hex separated by single spaces, e.g. "\x14\0" becomes "14 00". The
// 4-byte buffer holds a space, two digits and the terminator. Comparing hex strings makes a
// failing check print readable bytes.
std::string hex(std::string_view bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, out.empty() ? "%02x" : " %02x", c);
        out += b;
    }
    return out;
}

// Reads two digits at a time with no separators, in either case. A lone last digit is ignored, and
// a non-hex pair throws from std::stoi.
std::string fromHex(std::string_view digits)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
    return out;
}

} // namespace

TEST(ProjectCodec, DefaultProjectBytes)
{
    const std::string bytes = encodeProject(defaultProject());
    ASSERT_EQ(bytes.size(), 1236u);
    // RoomConstr, RoomLayout and WallOrient are 2-byte zeros at offsets 0, 2 and 4. WallHeight at
    // offset 6 is 0x07D0 = 2000, written little-endian as D0 07 00 00.
    EXPECT_EQ(hex(bytes.substr(0, 10)), hex(fromHex("000000000000D0070000")));
    // IsolName(0) starts at offset 26 and is padded with spaces to its 20-byte width.
    EXPECT_EQ(bytes.substr(26, 20), "(none)              ");
    EXPECT_EQ(bytes.substr(664, 30), "(default parameters)          ");
    // The last 510 bytes, offsets 726 through 1235, are all spaces in the defaults.
    EXPECT_EQ(bytes.substr(726, 510), std::string(510, ' '));
    // "Detailed" checked, minimum rate per person 20.
    EXPECT_EQ(hex(bytes.substr(720, 2)), "01 00");
    EXPECT_EQ(hex(bytes.substr(704, 4)), "14 00 00 00");
}

struct FieldAt {
    const char *tag;
    int field;   // number in the record, 1..39
    int k;       // element index
    int offset;  // start + (k - lowest index) * width
    int width;   // 2, 4, or the text width
    bool isText = false;
};

class FieldOffsets : public testing::TestWithParam<FieldAt> {};

TEST_P(FieldOffsets, FieldLiesAtItsOffset)
{
    const FieldAt &f = GetParam();
    const std::string bytes = encodeProject(distinctRecord());
    ASSERT_EQ(bytes.size(), kProjectFileSize);
    const std::string got = bytes.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width));

    std::string expected;
    if (f.isText) {
        // dText, d16 and d32 give what distinctRecord put in field f at element k. A text is
        // padded with spaces to the field width.
        expected = dText(f.field, f.k);
        expected.resize(static_cast<std::size_t>(f.width), ' ');
    } else {
        // A 16-bit value goes through uint16_t first, so a negative value fills only its two bytes
        // with no sign bits beyond them. Bytes are then emitted low first (little-endian).
        const uint32_t v = f.width == 2 ? static_cast<uint16_t>(d16(f.field, f.k))
                                        : static_cast<uint32_t>(d32(f.field, f.k));
        for (int b = 0; b < f.width; ++b)
            expected += static_cast<char>((v >> (8 * b)) & 0xFF);
    }
    EXPECT_EQ(hex(got), hex(expected));
}

// Array offsets follow start + (k − lowest) × width. IsolName starts at index 0, so IsolName(5)
// lies at 26 + 5 × 20 = 126. ShadePercent starts at index 1, so ShadePercent(5) lies at 588 + 4 ×
// 4 = 604.
INSTANTIATE_TEST_SUITE_P(Layout, FieldOffsets, testing::Values(
    FieldAt{"RoomConstr", 1, 0, 0, 2},
    FieldAt{"RoomLayout", 2, 0, 2, 2},
    FieldAt{"WallOrient", 3, 0, 4, 2},
    FieldAt{"WallHeight", 4, 0, 6, 4},
    FieldAt{"WallLength(1)", 5, 1, 10, 4},
    FieldAt{"WallLength(4)", 5, 4, 10 + 3 * 4, 4},
    FieldAt{"IsolName(0)", 6, 0, 26, 20, true},
    FieldAt{"IsolName(5)", 6, 5, 26 + 5 * 20, 20, true},
    FieldAt{"IsolCount(6)", 7, 6, 166 + 6 * 4, 4},
    FieldAt{"IntPos(3)", 8, 3, 194 + 3 * 2, 2},
    FieldAt{"IntTemp(0)", 9, 0, 208, 4},
    FieldAt{"SolarPercent(5)", 10, 5, 236 + 5 * 4, 4},
    FieldAt{"FenName(1)", 11, 1, 260, 25, true},
    FieldAt{"FenName(8)", 11, 8, 260 + 7 * 25, 25, true},
    FieldAt{"InstPlace(2)", 12, 2, 460 + 1 * 2, 2},
    FieldAt{"ApertHeight(8)", 13, 8, 476 + 7 * 4, 4},
    FieldAt{"ApertWidth(3)", 14, 3, 508 + 2 * 4, 4},
    FieldAt{"FenNumber(1)", 15, 1, 540, 4},
    FieldAt{"ExtShade(8)", 16, 8, 572 + 7 * 2, 2},
    FieldAt{"ShadePercent(5)", 17, 5, 588 + 4 * 4, 4},
    FieldAt{"IntShade(8)", 18, 8, 620 + 7 * 2, 2},
    FieldAt{"RoomTemp", 19, 0, 636, 4},
    FieldAt{"RoomHum", 20, 0, 640, 4},
    FieldAt{"VentRate", 21, 0, 644, 4},
    FieldAt{"SanNorm", 22, 0, 648, 2},
    FieldAt{"RoomAmb", 23, 0, 650, 2},
    FieldAt{"VentTemp", 24, 0, 652, 4},
    FieldAt{"VentHum", 25, 0, 656, 4},
    FieldAt{"GroundTemp", 26, 0, 660, 4},
    FieldAt{"CityName", 27, 0, 664, 30, true},
    FieldAt{"Utopia", 28, 0, 694, 2},
    FieldAt{"Cracks", 29, 0, 696, 2},
    FieldAt{"People", 30, 0, 698, 4},
    FieldAt{"Activity", 31, 0, 702, 2},
    FieldAt{"SanNormRate", 32, 0, 704, 4},
    FieldAt{"Electric", 33, 0, 708, 4},
    FieldAt{"Nonelectric", 34, 0, 712, 4},
    FieldAt{"MiscGains", 35, 0, 716, 4},
    FieldAt{"MiscDet", 36, 0, 720, 2},
    FieldAt{"Safety", 37, 0, 722, 4}),
    [](const testing::TestParamInfo<FieldAt> &row) { return tagOf(row.param.tag); });

struct RecordCase {
    const char *tag;
    ProjectRecord (*make)();
};

class RoundTrip : public testing::TestWithParam<RecordCase> {};

TEST_P(RoundTrip, DecodeGivesBackWhatWasEncoded)
{
    const ProjectRecord r = withoutUnusedElements(GetParam().make());
    const std::string bytes = encodeProject(r);
    ASSERT_EQ(bytes.size(), kProjectFileSize);
    const Result<ProjectRecord> back = decodeProject(bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back.value() == r);
    // Encoding the decoded record again gives the same bytes, so decoding loses nothing that
    // encoding writes.
    EXPECT_EQ(encodeProject(back.value()), bytes);
}

const RecordCase kRecords[] = {
    {"every field distinct", distinctRecord},
    {"all minimum values, NUL texts", [] { return uniformRecord(INT32_MIN, INT16_MIN, '\0'); }},
    {"all maximum values, 0xFF texts", [] { return uniformRecord(INT32_MAX, INT16_MAX, '\xFF'); }},
    {"all -1, 0x81 texts", [] { return uniformRecord(-1, -1, '\x81'); }},
    // Bytes a text-mode stream would rewrite: LF, CR LF, Ctrl-Z.
    {"line ends and end-of-file marks", [] { return uniformRecord(0x0A0D0A0D, 0x1A0A, '\n'); }},
    {"defaults", defaultProject},
};
INSTANTIATE_TEST_SUITE_P(Records, RoundTrip, testing::ValuesIn(kRecords),
                         [](const testing::TestParamInfo<RecordCase> &row) { return tagOf(row.param.tag); });

TEST(ProjectCodec, TextsAsWindows1252)
{
    ProjectRecord r = defaultProject();
    // é and € exist in Windows-1252 (0xE9, 0x80); the snowman does not.
    r.CityName.assign("Liège €☃");
    const std::string bytes = encodeProject(r);
    // "è" becomes 0xE8 and "€" becomes 0x80, while the snowman, absent from the code page, becomes
    // "?". Two spaces then fill the ten compared bytes.
    EXPECT_EQ(hex(bytes.substr(664, 10)), hex("Li\xE8ge \x80?  "));
    const Result<ProjectRecord> back = decodeProject(bytes);
    ASSERT_TRUE(back.ok());
    // Decoding converts back to UTF-8: the "?" stays, and trimmedUtf8 drops the space padding.
    EXPECT_EQ(back.value().CityName.trimmedUtf8(), "Liège €?");
}

class ShortInput : public testing::TestWithParam<int> {};

TEST_P(ShortInput, Fails)
{
    const auto size = static_cast<std::size_t>(GetParam());
    const std::string full = encodeProject(defaultProject());
    const Result<ProjectRecord> decoded = decodeProject(std::string_view(full).substr(0, size));
    ASSERT_FALSE(decoded.ok());
    const std::string &text = decoded.error().text;
    // Gives the same message rules as loading a short file: the size found ("1 byte" or "N bytes")
    // and the full size 1236.
    EXPECT_NE(text.find(std::to_string(size) + (size == 1 ? " byte" : " bytes")), std::string::npos) << text;
    EXPECT_NE(text.find("1236"), std::string::npos) << text;
}

// Empty, one byte, cut inside WallHeight, cut before ProjectInfo, one byte short.
INSTANTIATE_TEST_SUITE_P(Cuts, ShortInput, testing::Values(0, 1, 8, 981, 1235));

TEST(ProjectCodec, LongerInputReadsFirstRecord)
{
    const ProjectRecord r = withoutUnusedElements(distinctRecord());
    // 5000 bytes of 0x7F after a full record are ignored, and only the first 1236 bytes are
    // decoded.
    const Result<ProjectRecord> back = decodeProject(encodeProject(r) + std::string(5000, '\x7F'));
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back.value() == r);
}
