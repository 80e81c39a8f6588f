/*
 * Pins the exact bytes and failure behaviour of the platform layer: archives, atomic and bounded
 * file access, fixed-layout blocks, Windows-1252 text, profile files and time formatting. The
 * format tests compare against byte sequences written out by hand, then usually read them back,
 * because a round trip alone would miss a mistake made equally in writing and reading. File tests
 * work in the test temp folder and clear leftovers where these would matter. Two tests touch
 * process-wide state: the atomic write fault hook, which is reset after each use, and the TZ
 * variable, which stays set.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/Archive.h"
#include "platform/BlockCodec.h"
#include "platform/FileUtil.h"
#include "platform/Profile.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"

namespace {
std::vector<uint8_t> Stored(const std::string& s)
{
    CArchive ar = CArchive::ForStoring();
    ar.WriteString(s);
    return ar.TakeBuffer();
}

// Clamps n to the buffer size, so output that is too short fails the comparison instead of moving
// an iterator past the end.
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t n)
{
    return {bytes.begin(), bytes.begin() + long(std::min(n, bytes.size()))};
}
}  // namespace

// The length has three forms. Up to 254 it is one byte; from 255 to 65533 it is 255 and a 16-bit
// word; from 65534 it is 255, 0xFFFF and a 32-bit value. 65534 can't use the word form because
// 0xFFFE there marks UTF-16. 70000 is 0x00011170, stored low byte first as 70 11 01 00.
TEST(Archive, StringPrefixForms)
{
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    } cases[] = {
        {0, {0}},
        {1, {1}},
        {254, {254}},
        {255, {255, 255, 0}},
        {65533, {255, 0xFD, 0xFF}},
        {65534, {255, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
        {70000, {255, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'x');
        const std::vector<uint8_t> bytes = Stored(text);
        EXPECT_EQ(Prefix(bytes, c.prefix.size()), c.prefix) << c.length;
        // Prefix plus text is the whole size: no terminator is stored.
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        CArchive in = CArchive::ForLoading(bytes);
        EXPECT_EQ(in.ReadString(), text) << c.length;
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(Archive, ReadsTheUtf16Form)
{
    // BYTE 255, WORD 65534 marks UTF-16; then the length again and 2 x L bytes.
    std::vector<uint8_t> bytes = {255, 0xFE, 0xFF, 3, 'M', 0, 0xE4, 0, 0xAC, 0x20};
    // The length 3 counts 16-bit units, not bytes, so six bytes follow. The last unit, AC 20, is
    // 0x20AC and shrinks to the single byte 0x80.
    CArchive in = CArchive::ForLoading(bytes);
    EXPECT_EQ(in.ReadString(), "M\xE4\x80");  // M, a-umlaut, euro sign in Windows-1252
}

TEST(Archive, LittleEndianPrimitives)
{
    CArchive ar = CArchive::ForStoring();
    ar.WriteInt32(-2);
    ar.WriteU16(0x1234);
    ar.WriteByte(7);
    ar.WriteDouble(1.5);
    ar.WriteTime(0x01020304);
    // -2 is FE FF FF FF in two's complement, and 1.5 is the IEEE double 0x3FF8000000000000, so its
    // only nonzero bytes come last. A time takes four bytes.
    const std::vector<uint8_t> expected = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 7,
                                           0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 4, 3, 2, 1};
    EXPECT_EQ(ar.Buffer(), expected);
    CArchive in = CArchive::ForLoading(ar.Buffer());
    EXPECT_EQ(in.ReadInt32(), -2);
    EXPECT_EQ(in.ReadU16(), 0x1234);
    EXPECT_EQ(in.ReadByte(), 7);
    EXPECT_EQ(in.ReadDouble(), 1.5);
    EXPECT_EQ(in.ReadTime(), 0x01020304);
    EXPECT_THROW(in.ReadByte(), CArchiveException);
}

// A length that exceeds the remaining data must throw. The UTF-16 case claims 0x7FFFFFFF units,
// whose byte count no longer fits a signed 32-bit int; the last case ends in the middle of the
// 16-bit length.
TEST(Archive, LengthsFromTheDataAreNotTrusted)
{
    const std::vector<std::vector<uint8_t>> damaged = {
        {255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},  // a 2 GB string
        {255, 0xFE, 0xFF, 255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // a huge UTF-16 string
        {200, 'a', 'b'},
        {255, 0x10},
    };
    for (const auto& bytes : damaged) {
        CArchive in = CArchive::ForLoading(bytes);
        EXPECT_THROW(in.ReadString(), CArchiveException);
    }
    CArchive in = CArchive::ForLoading({1, 2, 3});
    EXPECT_THROW(in.ReadBytes(4), CArchiveException);
    // A refused read consumes nothing: the position is still at the start.
    EXPECT_EQ(in.Remaining(), 3u);
}

TEST(Archive, FileRoundTripThroughTemporaryFile)
{
    const std::string path = ::testing::TempDir() + "/archive-roundtrip.bin";
    CArchive ar = CArchive::ForStoring();
    ar.WriteString("Pale Ale");
    ASSERT_TRUE(ar.SaveToFile(path));
    CArchive in = CArchive::FromFile(path);
    EXPECT_EQ(in.ReadString(), "Pale Ale");
    // A file that can't be opened raises CFileException, while bad contents raise
    // CArchiveException, so callers of both must handle two types.
    EXPECT_THROW(CArchive::FromFile(path + ".missing"), CFileException);
}

TEST(AtomicWrite, AFailedStepKeepsTheOldFile)
{
    const std::string path = ::testing::TempDir() + "/atomic.bin";
    ASSERT_TRUE(WriteFileAtomic(path, std::string("old contents")));
    for (const char* failing : {"open", "write", "flush", "rename"}) {
        // The hook is asked before each named step, and false makes that step fail. With "flush",
        // open and write go ahead and the failure comes after the new data was written, yet the
        // old file must remain.
        g_atomicWriteFault = [failing](const char* step) { return std::string(step) != failing; };
        EXPECT_FALSE(WriteFileAtomic(path, std::string("new")));
        // Cleared before any assertion that can leave the test, since a hook left in place would
        // make later atomic writes in this process fail too.
        g_atomicWriteFault = nullptr;
        std::string text;
        ASSERT_TRUE(ReadTextFileBounded(path, 1024, text));
        EXPECT_EQ(text, "old contents") << failing;
    }
    ASSERT_TRUE(WriteFileAtomic(path, std::string("new")));
    std::string text;
    ASSERT_TRUE(ReadTextFileBounded(path, 1024, text));
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(ReadTextFileBounded(path, 2, text));  // larger than the bound
}

namespace {
// The layout gives each field a stored offset, independent of how the compiler pads the struct: a
// in bytes 0 to 3, b in 8 to 15, name in 16 to 21. The gaps at 4 to 7 and 22 to 23 complete the 24
// bytes, and Done() rejects a table that leaves any byte unclaimed.
struct Sample {
    int32_t a = 0;
    double b = 0;
    char name[6] = {};
    static const block::Layout<Sample>& BlockLayout()
    {
        static const block::Layout<Sample> l = block::Layout<Sample>(24)
            .I32(0, &Sample::a).Gap(4, 4).F64(8, &Sample::b).Chars(16, &Sample::name).Gap(22, 2).Done();
        return l;
    }
};
}  // namespace

TEST(BlockCodec, EncodesFieldByFieldAndKeepsGaps)
{
    Sample s;
    s.a = 0x01020304;
    s.b = -2.0;
    // Six chars hold five letters and the terminating NUL, so the name is cut to "Halle".
    CopyToCharArray(s.name, "Hallertau");
    EXPECT_EQ(ReadCharArray(s.name), "Halle");
    // The 0xAB filler makes the gaps visible: Encode must leave those bytes as it found them, so
    // unknown data in a loaded block survives a save.
    std::vector<uint8_t> image(24, 0xAB);
    Sample::BlockLayout().Encode(s, image.data());
    const std::vector<uint8_t> expected = {4, 3, 2, 1, 0xAB, 0xAB, 0xAB, 0xAB, 0, 0, 0, 0, 0, 0, 0, 0xC0,
                                           'H', 'a', 'l', 'l', 'e', 0, 0xAB, 0xAB};
    EXPECT_EQ(image, expected);
    Sample back;
    Sample::BlockLayout().Decode(back, image.data());
    EXPECT_EQ(back.a, s.a);
    EXPECT_EQ(back.b, s.b);
    EXPECT_EQ(ReadCharArray(back.name), "Halle");
}

// The first table leaves bytes 4 to 7 unclaimed, the second puts the double over bytes 2 and 3 of
// the integer, and the third ends at 16 in a block of 20.
TEST(BlockCodec, RejectsTablesThatDoNotCoverTheBlock)
{
    EXPECT_THROW(block::Layout<Sample>(24).I32(0, &Sample::a).F64(8, &Sample::b).Done(), std::logic_error);
    EXPECT_THROW(block::Layout<Sample>(16).I32(0, &Sample::a).F64(2, &Sample::b).Done(), std::logic_error);
    EXPECT_THROW(block::Layout<Sample>(20).I32(0, &Sample::a).Gap(4, 4).F64(8, &Sample::b).Done(), std::logic_error);
}

TEST(Text1252, ConvertsBothWays)
{
    const std::string cp = "Caf\xE9 \x80 \x96";  // e-acute, euro, en dash
    const std::string utf8 = Cp1252ToUtf8(cp);
    EXPECT_EQ(utf8, "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x93");
    EXPECT_EQ(Utf8ToCp1252(utf8), cp);
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\xAF"), "?");        // narrow no-break space: no 1252 form
    EXPECT_EQ(Utf8ToCp1252("a\xE9z"), "a\xE9z");          // a stray byte stays as it is
    EXPECT_EQ(UpperCp1252("cara\xE9\x9A"), "CARA\xC9\x8A");
    // With no NUL in the array, reading must stop at its size.
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(ReadCharArray(unterminated), "abcd");
}

// Unassigned bytes such as 0x81 map to the control code of the same value; a replacement character
// would lose them on the way back.
TEST(Text1252, EveryByteSurvivesTheTripThroughUtf8)
{
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, char(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    }
    struct Case {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {0x80, "\xE2\x82\xAC"},  // euro sign
        {0x81, "\xC2\x81"},      // unassigned: the C1 control of the same value
        {0x8A, "\xC5\xA0"},      // S caron
        {0x9F, "\xC5\xB8"},      // Y diaeresis
        {0xA0, "\xC2\xA0"},
        {0xFF, "\xC3\xBF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, char(c.byte))), c.utf8) << int(c.byte);
}

// Malformed sequences keep their bytes, while a valid character without a Windows-1252 form
// becomes one question mark, however many bytes it had.
TEST(Text1252, MalformedUtf8IsTakenByteForByte)
{
    struct Case {
        const char* in;
        const char* out;
        const char* what;
    } cases[] = {
        {"a\xE0\x80\x80z", "a\xE0\x80\x80z", "overlong NUL"},
        {"\xE0\x81\x81", "\xE0\x81\x81", "overlong A"},
        {"\xF0\x80\x81\x81", "\xF0\x80\x81\x81", "four-byte overlong"},
        {"\xED\xA0\x80", "\xED\xA0\x80", "UTF-16 surrogate"},
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80", "beyond U+10FFFF"},
        {"\xE2\x82", "\xE2\x82", "cut short at the end"},
        {"\xC3\xA9", "\xE9", "valid two-byte form"},
        {"\xF0\x9F\x8D\xBA", "?", "valid, but no Windows-1252 form"},
    };
    for (const Case& c : cases) {
        const std::string got = Utf8ToCp1252(c.in);
        EXPECT_EQ(got, c.out) << c.what;
        // Decoding the overlong E0 80 80 would yield a NUL and cut the text short for any C string
        // reader.
        EXPECT_EQ(got.find('\0'), std::string::npos) << c.what;
    }
}

TEST(Profile, ValuesReadBackAsTheyWereWritten)
{
    const std::string path = ::testing::TempDir() + "/profile-values.ini";
    // Values left by an earlier run could otherwise satisfy the reads below.
    std::remove(path.c_str());
    // Blanks at the ends, line breaks, backslashes and equals signs all have a meaning in an ini
    // file and must survive. The empty value must read back as empty, not as the default.
    const std::vector<std::string> values = {
        "plain", "/home/me/beer ", "  two leading", "\ttab at both ends\t", " ", "a \\ b",
        "line\nbreak\r\n", "ends in a backslash\\", "inner  blanks stay", "x=y", "",
    };
    {
        // The writer is gone before the reader opens the path, so the values come from the file.
        CProfile writer(path);
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_TRUE(writer.WriteString("Recent File List", "File" + std::to_string(i), values[i]));
        ASSERT_TRUE(writer.WriteInt("View", "CurHops", -42));
    }
    CProfile reader(path);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(reader.GetString("Recent File List", "File" + std::to_string(i), "<missing>"), values[i]) << i;
    EXPECT_EQ(reader.GetInt("View", "CurHops", 0), -42);
    EXPECT_EQ(reader.GetInt("View", "Nothing", 7), 7);
}

TEST(BoundedRead, AFifoOrFolderIsRefusedWithoutBlocking)
{
    const std::string fifo = ::testing::TempDir() + "/maltquill-fifo";
    // mkfifo fails if the name already exists.
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadFileBounded(fifo, 1024, bytes));  // would block for ever on a plain open
    EXPECT_FALSE(ReadFileBounded(::testing::TempDir(), 1024, bytes));
    std::remove(fifo.c_str());
}

TEST(TimeFormat, LocaleDateOrdersUseOurOwnDigits)
{
    // The function formats local time, so the zone is fixed to make the expected texts hold on
    // every machine; tzset makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    const int32_t t = 1718488770;  // 2024-06-15 21:59:30 UTC
    struct Case {
        const char* format;
        const char* text;
    } cases[] = {
        {"%d.%m.%Y", "15.06.2024"}, {"%m/%d/%y", "06/15/24"}, {"%F", "2024-06-15"},
        {"%D", "06/15/24"},         {"%e %b %Y", "15 Jun 2024"}, {"%#d %b %Y %H:%M", "15 Jun 2024 21:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLocalTime(t, c.format), c.text) << c.format;
}
