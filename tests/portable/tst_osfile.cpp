// Reading and saving project files through the operating system: the
// atomic replace, what it keeps (tail, permissions, links), what it
// refuses, that every failure leaves the old file as it was, and the
// clean-up of temporary files that a killed save left behind.

#include "filefixture.h"
#include "model/os/os.h"
#include "model/projectfile.h"
#include "recordfixtures.h"
#include "testnames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>

using namespace kelvane;
using namespace kelvane::testfiles;
using namespace kelvane::testrecords;
using kelvane::testnames::tagOf;
using os::testing::SaveStep;

namespace {

// The system's codes for the failures the tests provoke.
#ifdef _WIN32
constexpr bool kWindows = true;
constexpr int kFileNotFound = 2;     // ERROR_FILE_NOT_FOUND
constexpr int kPathNotFound = 3;     // ERROR_PATH_NOT_FOUND
constexpr int kAccessDenied = 5;     // ERROR_ACCESS_DENIED
constexpr int kIsFolder = 336;       // ERROR_DIRECTORY_NOT_SUPPORTED
constexpr int kDiskFull = 112;       // ERROR_DISK_FULL
constexpr int kNetworkGone = 64;     // ERROR_NETNAME_DELETED
#else
constexpr bool kWindows = false;
// On POSIX one code stands for both a missing file and a missing folder, so the two load cases
// expect the same value here.
constexpr int kFileNotFound = ENOENT;
constexpr int kPathNotFound = ENOENT;
constexpr int kAccessDenied = EACCES;
constexpr int kIsFolder = EISDIR;
constexpr int kDiskFull = ENOSPC;
// The planted flush failure uses this code, so the test only checks that the save reports the code
// it was given, with the system's text for it.
constexpr int kNetworkGone = EIO;
#endif

// A process id that no system hands out: beyond Linux's largest, and not
// a multiple of 4 as Windows' are.
constexpr std::uint64_t kGonePid = 2147483645;

// The bytes a save must write for r, so tests compare file contents with the codec's own output
// instead of hand-built bytes.
std::string record(const ProjectRecord &r) { return encodeProject(r); }

// Checks the code and also that the text is exactly the system's message for that code and not
// empty. Streaming error.text shows which message came back when the code is wrong.
void expectSystemError(const Error &error, int code)
{
    EXPECT_EQ(error.code, code) << error.text;
    EXPECT_EQ(error.text, os::errorText(code));
    EXPECT_FALSE(error.text.empty());
}


// Joins times copies of s, and gives an empty string for zero or fewer. Used to build long
// multibyte names: 75 × "é" is 150 bytes.
std::string repeat(std::string_view s, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += s;
    return out;
}

// Moves the file's modification time back one hour, so the stale-temporary clean-up does not treat
// it as a file being written right now. Fails the test if the outer clock call reports an error.
void makeOld(const fs::path &p)
{
    std::error_code ec;
    fs::last_write_time(p, fs::last_write_time(p, ec) - std::chrono::hours(1), ec);
    ASSERT_FALSE(ec) << ec.message();
}

} // namespace

// ---- loading ----

TEST(LoadProjectFile, LongerFileReadsFirstRecord)
{
    TempDir dir;
    const ProjectRecord r = withoutUnusedElements(distinctRecord());
    // 5000 extra bytes follow the record. Loading must read the first 1236 bytes and ignore the
    // rest.
    writeFile(dir / "long.rcf", record(r) + someBytes(5000, 7));
    const Result<ProjectRecord> loaded = loadProjectFile(utf8(dir / "long.rcf"));
    ASSERT_TRUE(loaded.ok()) << loaded.error().text;
    EXPECT_TRUE(loaded.value() == r);
}

// The parameter is how many bytes of a full default record the file keeps.
class LoadShortFile : public testing::TestWithParam<int> {};

TEST_P(LoadShortFile, FailsNamingTheSize)
{
    const auto size = static_cast<std::size_t>(GetParam());
    TempDir dir;
    writeFile(dir / "short.rcf", record(defaultProject()).substr(0, size));
    const Result<ProjectRecord> loaded = loadProjectFile(utf8(dir / "short.rcf"));
    ASSERT_FALSE(loaded.ok());
    const std::string &text = loaded.error().text;
    // The error must name the size found, with the singular for one ("1 byte", "981 bytes"), and
    // also the full record size 1236.
    EXPECT_NE(text.find(std::to_string(size) + (size == 1 ? " byte" : " bytes")), std::string::npos) << text;
    EXPECT_NE(text.find("1236"), std::string::npos) << text;
}

// Sizes run from empty up to one byte short of the 1236-byte record.
INSTANTIATE_TEST_SUITE_P(Cuts, LoadShortFile, testing::Values(0, 1, 8, 981, 1235));

// A name under a fresh, empty folder that cannot be loaded, and the system code the load must
// report.
struct LoadFailure {
    const char *tag;
    const char *name;
    int code;
};

class LoadFails : public testing::TestWithParam<LoadFailure> {};

TEST_P(LoadFails, WithTheSystemsText)
{
    TempDir dir;
    // Nothing is written first, so each name is absent, lies under a folder that does not exist,
    // or is the folder itself (".").
    const Result<ProjectRecord> loaded = loadProjectFile(utf8(dir / GetParam().name));
    ASSERT_FALSE(loaded.ok());
    expectSystemError(loaded.error(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Paths, LoadFails, testing::Values(
    LoadFailure{"missing file", "missing.rcf", kFileNotFound},
    LoadFailure{"missing folder", "nowhere/p.rcf", kPathNotFound},
    LoadFailure{"a folder", ".", kIsFolder}),
    [](const testing::TestParamInfo<LoadFailure> &row) { return tagOf(row.param.tag); });

// ---- saving ----

TEST(SaveProjectFile, RoundTripThroughTheFile)
{
    // Both a record whose fields all differ and the defaults go through save and then load. Each
    // uses a fresh folder, so every save creates a new file.
    for (const ProjectRecord &r : {withoutUnusedElements(distinctRecord()), defaultProject()}) {
        TempDir dir;
        const std::string path = utf8(dir / "p.rcf");
        ASSERT_TRUE(saveProjectFile(path, r).ok());
        // The file holds exactly the encoded record, with nothing before or after it.
        EXPECT_EQ(readAll(dir / "p.rcf"), record(r));
        const Result<ProjectRecord> loaded = loadProjectFile(path);
        ASSERT_TRUE(loaded.ok()) << loaded.error().text;
        EXPECT_TRUE(loaded.value() == r);
    }
}

TEST(ReplaceHead, ReplacesHeadKeepsTail)
{
    TempDir dir;
    const std::string tail = someBytes(200000, 3);  // longer than one copy buffer
    writeFile(dir / "long.rcf", someBytes(1236, 99) + tail);
    const std::string head = record(withoutUnusedElements(distinctRecord()));
    // The old head is 1236 bytes, the same length as the new record, so the tail starts at the
    // same offset afterwards.
    ASSERT_TRUE(os::replaceHead(utf8(dir / "long.rcf"), head).ok());
    EXPECT_TRUE(readAll(dir / "long.rcf") == head + tail);
    // Only the one file remains, so no temporary file from the replace is left in the folder.
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"long.rcf"});
}

TEST(ReplaceHead, ShorterOldFileIsReplacedWhole)
{
    TempDir dir;
    // At 100 bytes the old file is shorter than a record, so there is no tail to keep and the
    // result is the new head alone.
    writeFile(dir / "p.rcf", someBytes(100, 1));
    const std::string head = record(defaultProject());
    ASSERT_TRUE(os::replaceHead(utf8(dir / "p.rcf"), head).ok());
    EXPECT_TRUE(readAll(dir / "p.rcf") == head);
}

// Windows takes "/" as well as "\\", and names with "." and "..".
TEST(ReplaceHead, PathsWithMixedSeparators)
{
    TempDir dir;
    fs::create_directory(dir / "sub");
    // dir/sub/.././p.rcf resolves to dir/p.rcf. The save must land there, and sub must stay empty.
    const std::string path = utf8(dir.path()) + "/sub/.././p.rcf";
    ASSERT_TRUE(saveProjectFile(path, defaultProject()).ok());
    EXPECT_EQ(readAll(dir / "p.rcf"), record(defaultProject()));
    EXPECT_TRUE(loadProjectFile(path).ok());
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"p.rcf", "sub"}));
}

// Windows' text mode would turn LF into CR LF and stop reading at Ctrl-Z.
TEST(ReplaceHead, BytesPassUntranslated)
{
    TempDir dir;
    // 6 special bytes plus 1230 gives 1236, a full record, so the old 1236-byte head is replaced
    // exactly and the 5-byte tail follows it.
    const std::string head = std::string("\n\r\n\x1A\0\r", 6) + someBytes(1230, 5);
    const std::string tail = std::string("\r\n\x1A\n\0", 5);
    writeFile(dir / "p.rcf", someBytes(1236, 0) + tail);
    ASSERT_TRUE(os::replaceHead(utf8(dir / "p.rcf"), head).ok());
    EXPECT_TRUE(readAll(dir / "p.rcf") == head + tail);
    // Asking for 100 bytes more than a record returns only the 1241 bytes the file holds,
    // unchanged.
    const Result<std::string> back = os::readHead(utf8(dir / "p.rcf"), 1236 + 100);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back.value() == head + tail);
}

TEST(ReplaceHead, NamesBeyondAscii)
{
    TempDir dir;
    const fs::path name = fs::path(u8"Büro € 東京 😀.rcf");
    const std::string path = utf8(dir / name);
    ASSERT_TRUE(saveProjectFile(path, defaultProject()).ok());
    // The folder must list the name byte for byte as given in UTF-8, and nothing else.
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{utf8(name)});
    EXPECT_EQ(readAll(dir / name), record(defaultProject()));
    EXPECT_TRUE(loadProjectFile(path).ok());
}

TEST(ReplaceHead, NewFileGetsWhatAPlainFileGets)
{
    TempDir dir;
    writeFile(dir / "plain", "x");
    ASSERT_TRUE(saveProjectFile(utf8(dir / "new.rcf"), defaultProject()).ok());
    // A new file gets the record and no tail: 1236 bytes.
    EXPECT_EQ(readAll(dir / "new.rcf").size(), 1236u);
    // The saved file must end with the same mode as a file made by writeFile in the same folder,
    // so the mode the temporary was created with does not show through.
    EXPECT_EQ(fs::status(dir / "new.rcf").permissions(), fs::status(dir / "plain").permissions());
}

TEST(ReplaceHead, KeepsPermissions)
{
    if (kWindows)
        GTEST_SKIP() << "Windows keeps a file's security through ReplaceFileW; no modes to compare";
    TempDir dir;
    writeFile(dir / "p.rcf", someBytes(1236, 1));
    // The mode is unusual (others may write but not read), so a match shows the file's own mode
    // was carried over rather than a default applied.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_write;
    fs::permissions(dir / "p.rcf", mode);
    ASSERT_TRUE(saveProjectFile(utf8(dir / "p.rcf"), defaultProject()).ok());
    EXPECT_EQ(fs::status(dir / "p.rcf").permissions(), mode);
}

struct SaveFailure {
    const char *tag;
    int code;
};

class SaveFails : public testing::TestWithParam<SaveFailure> {};

TEST_P(SaveFails, OldFileStaysAsItWas)
{
    const std::string kind = GetParam().tag;
    TempDir dir;
    const fs::path folder = dir / "f";
    fs::create_directory(folder);
    fs::path path = folder / "p.rcf";
    const std::string old = someBytes(1500, 5);
    writeFile(path, old);

    // Each tag changes the setup after the old file is written. The old file itself always stays
    // at f/p.rcf.
    if (kind == "missing folder") {
        // The save targets a folder that was never made, while the old file stays untouched in f.
        path = dir / "gone" / "p.rcf";
    } else if (kind == "read-only file") {
        fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    } else if (kind == "read-only folder") {
        if (kWindows)
            GTEST_SKIP() << "Windows' read-only mark on a folder does not stop writes into it";
        fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        // Checks whether the folder really refuses a new file. A user who can still write there
        // would make the expected refusal impossible, so the probe is removed and the case
        // skipped.
        std::ofstream probe(folder / "probe");
        if (probe.is_open()) {
            probe.close();
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
            fs::remove(folder / "probe");
            GTEST_SKIP() << "this user writes into read-only folders (root)";
        }
    } else if (kind == "path names a folder") {
        // The save is aimed at the folder f itself.
        path = folder;
    }

    const Status saved = saveProjectFile(utf8(path), defaultProject());
    // Restores write access before the ASSERT below can end the test early, so the folder can be
    // cleaned up whatever happened. It is harmless for the cases that never removed it.
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_FALSE(saved.ok());
    expectSystemError(saved.error(), GetParam().code);
    // Whatever the refusal, f still holds the original 1500 bytes and nothing else, so no
    // temporary file was left.
    EXPECT_TRUE(readAll(folder / "p.rcf") == old);
    EXPECT_EQ(entries(folder), std::set<std::string>{"p.rcf"});
}

INSTANTIATE_TEST_SUITE_P(Refusals, SaveFails, testing::Values(
    SaveFailure{"missing folder", kPathNotFound},
    SaveFailure{"read-only file", kAccessDenied},
    SaveFailure{"read-only folder", kAccessDenied},
    SaveFailure{"path names a folder", kIsFolder}),
    [](const testing::TestParamInfo<SaveFailure> &row) { return tagOf(row.param.tag); });

// Each step of a save failing as a full disk or a lost share makes it
// fail: the old file keeps every byte, a new one is never created, and
// no temporary file stays.
struct BrokenStep {
    const char *tag;
    SaveStep step;
    int code;
    // Whether p.rcf exists before the save. When false, the case checks that a failed save of a
    // new file creates nothing.
    bool oldFile;
};

class SaveStepFails : public testing::TestWithParam<BrokenStep> {};

TEST_P(SaveStepFails, NothingChanges)
{
    const BrokenStep &b = GetParam();
    TempDir dir;
    // A record-sized head plus a 70000-byte tail, so a failure partway through copying the tail
    // would show in the file.
    const std::string old = someBytes(1236, 11) + someBytes(70000, 12);
    if (b.oldFile)
        writeFile(dir / "p.rcf", old);

    // Plants one failure at the named step with the given code. Only the next save sees it.
    os::testing::failNextSaveAt(b.step, b.code);
    const Status saved = saveProjectFile(utf8(dir / "p.rcf"), defaultProject());
    ASSERT_FALSE(saved.ok());
    expectSystemError(saved.error(), b.code);
    if (b.oldFile) {
        EXPECT_TRUE(readAll(dir / "p.rcf") == old);
        EXPECT_EQ(entries(dir.path()), std::set<std::string>{"p.rcf"});
    } else {
        EXPECT_TRUE(entries(dir.path()).empty());
    }
    // The planted failure is spent: the next save goes through.
    EXPECT_TRUE(saveProjectFile(utf8(dir / "p.rcf"), defaultProject()).ok());
}

// Every step is covered: creating the temporary, writing, flushing and the final replace. Write
// and replace are each tried both with and without an old file.
INSTANTIATE_TEST_SUITE_P(Steps, SaveStepFails, testing::Values(
    BrokenStep{"temporary file refused", SaveStep::CreateTemporary, kAccessDenied, true},
    BrokenStep{"disk full while writing", SaveStep::Write, kDiskFull, true},
    BrokenStep{"disk full while writing a new file", SaveStep::Write, kDiskFull, false},
    BrokenStep{"flush fails", SaveStep::Flush, kNetworkGone, true},
    BrokenStep{"replace refused", SaveStep::Replace, kAccessDenied, true},
    BrokenStep{"replace refused for a new file", SaveStep::Replace, kAccessDenied, false}),
    [](const testing::TestParamInfo<BrokenStep> &row) { return tagOf(row.param.tag); });

// ---- symbolic links ----

// Saving through a link writes the file it points to and leaves the link
// a link, also when that file does not exist yet.
struct LinkCase {
    const char *tag;
    const char *linkText;  // what the link holds; "@" stands for the folder
    const char *target;    // the file the save must write, in the folder
};

class SaveThroughLink : public testing::TestWithParam<LinkCase> {};

TEST_P(SaveThroughLink, KeepsTheLinkAndWritesItsTarget)
{
    if (kWindows)
        GTEST_SKIP() << "symbolic links need a privilege on Windows";
    const LinkCase &c = GetParam();
    TempDir dir;
    fs::create_directory(dir / "sub");
    std::string linkText = c.linkText;
    // A leading "@" becomes the folder's absolute path, e.g. "@/sub/target.rcf" turns into
    // "<dir>/sub/target.rcf".
    if (linkText.front() == '@')
        linkText = utf8(dir.path()) + linkText.substr(1);
    fs::create_symlink(fromUtf8(linkText), dir / "link.rcf");
    // outer.rcf points at link.rcf, so the second round saves through two links.
    fs::create_symlink("link.rcf", dir / "outer.rcf");

    // Saving by either name must write the same target. The target is removed after each round, so
    // both rounds start with a dangling link.
    for (const char *name : {"link.rcf", "outer.rcf"}) {
        ASSERT_TRUE(saveProjectFile(utf8(dir / name), defaultProject()).ok()) << name;
        EXPECT_TRUE(fs::is_symlink(dir / "link.rcf"));
        EXPECT_TRUE(fs::is_symlink(dir / "outer.rcf"));
        // The link still holds its original text, not a resolved path, after every save.
        EXPECT_EQ(fs::read_symlink(dir / "link.rcf"), fromUtf8(linkText));
        EXPECT_EQ(readAll(dir / c.target), record(defaultProject()));
        fs::remove(dir / c.target);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, SaveThroughLink, testing::Values(
    LinkCase{"dangling, relative", "target.rcf", "target.rcf"},
    LinkCase{"dangling, into a subfolder", "sub/target.rcf", "sub/target.rcf"},
    LinkCase{"dangling, absolute", "@/sub/target.rcf", "sub/target.rcf"},
    LinkCase{"dangling, up and down", "sub/../sub/./target.rcf", "sub/target.rcf"}),
    [](const testing::TestParamInfo<LinkCase> &row) { return tagOf(row.param.tag); });

TEST(SaveThroughLink, ExistingTargetKeepsItsTailAndMode)
{
    if (kWindows)
        GTEST_SKIP() << "symbolic links need a privilege on Windows";
    TempDir dir;
    const std::string tail = someBytes(3000, 2);
    writeFile(dir / "p.rcf", someBytes(1236, 1) + tail);
    // Mode 0640. The target must keep it, and keep its 3000-byte tail, when saved through the
    // link.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir / "p.rcf", mode);
    fs::create_symlink("p.rcf", dir / "link.rcf");

    ASSERT_TRUE(saveProjectFile(utf8(dir / "link.rcf"), defaultProject()).ok());
    EXPECT_TRUE(fs::is_symlink(dir / "link.rcf"));
    EXPECT_TRUE(readAll(dir / "p.rcf") == record(defaultProject()) + tail);
    EXPECT_EQ(fs::status(dir / "p.rcf").permissions(), mode);
    // Only the link and its target remain: no temporary file, and the link was not replaced by a
    // plain file.
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"link.rcf", "p.rcf"}));
}

TEST(SaveThroughLink, IntoMissingFolderIsRefused)
{
    if (kWindows)
        GTEST_SKIP() << "symbolic links need a privilege on Windows";
    TempDir dir;
    // The link points into a folder that was never made.
    fs::create_symlink("gone/target.rcf", dir / "link.rcf");
    const Status saved = saveProjectFile(utf8(dir / "link.rcf"), defaultProject());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, ENOENT);
    // The message must contain the resolved target path under dir, not just the link's name.
    EXPECT_NE(saved.error().text.find(utf8(dir / "gone/target.rcf")), std::string::npos) << saved.error().text;
    EXPECT_NE(saved.error().text.find("does not exist"), std::string::npos) << saved.error().text;
    EXPECT_TRUE(fs::is_symlink(dir / "link.rcf"));
    // The failed save leaves the link as the only entry and creates no folder.
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"link.rcf"});
}

TEST(SaveThroughLink, LoopIsRefused)
{
    if (kWindows)
        GTEST_SKIP() << "symbolic links need a privilege on Windows";
    TempDir dir;
    // a.rcf and b.rcf point at each other, so resolving them never ends. The save must fail with
    // ELOOP and leave both links as they were.
    fs::create_symlink("b.rcf", dir / "a.rcf");
    fs::create_symlink("a.rcf", dir / "b.rcf");
    const Status saved = saveProjectFile(utf8(dir / "a.rcf"), defaultProject());
    ASSERT_FALSE(saved.ok());
    expectSystemError(saved.error(), ELOOP);
    EXPECT_TRUE(fs::is_symlink(dir / "a.rcf"));
    EXPECT_TRUE(fs::is_symlink(dir / "b.rcf"));
}

// ---- temporary files that a killed save left ----

struct TemporaryNameCase {
    const char *tag;
    std::string fileName;
    std::uint64_t pid;
    std::uint64_t counter;
};

class TemporaryNames : public testing::TestWithParam<TemporaryNameCase> {};

TEST_P(TemporaryNames, CarryTheirProcess)
{
    const TemporaryNameCase &c = GetParam();
    const std::string name = os::temporaryName(c.fileName, c.pid, c.counter);
    EXPECT_EQ(name.front(), '.');
    // The upper bound is built as follows: "." (1), at most 100 bytes of the file name, ".save-"
    // (6), a pid of at most 20 digits, "-" (1), and a counter of at most 20 digits. UINT64_MAX has
    // 20 digits, so the total is 148.
    EXPECT_LE(name.size(), 1 + 100 + 6 + 20 + 1 + 20);
    // The process id must be read back from the name exactly, even at UINT64_MAX.
    EXPECT_EQ(os::temporaryNameProcess(name), c.pid) << name;
    // A long name is cut to 100 bytes or a little less, between two
    // characters, so that the name stays valid UTF-8.
    const std::size_t kept = name.find(".save-", 1) - 1;
    EXPECT_EQ(name.substr(1, kept), c.fileName.substr(0, kept));
    if (c.fileName.size() > 100) {
        EXPECT_LE(kept, 100u);
        EXPECT_GE(kept, 97u);
        // The byte after the cut must not be a UTF-8 continuation byte (10xxxxxx). With "x" plus
        // 75 × "é", characters start at offsets 1, 3, …, 99, 101; offset 100 lies inside an "é",
        // so kept must be 99.
        EXPECT_NE(static_cast<unsigned char>(c.fileName[kept]) & 0xC0, 0x80) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, TemporaryNames, testing::Values(
    TemporaryNameCase{"plain", "p.rcf", 4242, 0},
    TemporaryNameCase{"name that looks like one", "a.save-1-2", 77, 3},
    TemporaryNameCase{"largest numbers", "p.rcf", UINT64_MAX, UINT64_MAX},
    TemporaryNameCase{"long name of two-byte characters", repeat("é", 75), 9, 1},
    TemporaryNameCase{"odd start then two-byte characters", "x" + repeat("é", 75), 9, 1}),
    [](const testing::TestParamInfo<TemporaryNameCase> &row) { return tagOf(row.param.tag); });

TEST(TemporaryNames, OtherNamesAreNotTemporaries)
{
    // Each name must be rejected for a reason: no leading dot, missing counter, empty pid, empty
    // counter, a suffix, leading zeros, no file-name part, a non-digit pid, a pid above UINT64_MAX
    // (twenty nines), and the folder entries "." and "..".
    for (const char *name : {"p.rcf", "p.rcf.save-12-0", ".p.rcf.save-12", ".p.rcf.save--0", ".p.rcf.save-12-",
                             ".p.rcf.save-12-0.bak", ".p.rcf.save-012-0", ".p.rcf.save-12-00", ".save-12-0",
                             ".p.rcf.save-x-0", ".p.rcf.save-99999999999999999999-0", "..", "."})
        EXPECT_FALSE(os::temporaryNameProcess(name).has_value()) << name;
}

TEST(Processes, OwnRunsGoneDoesNot)
{
    EXPECT_TRUE(os::processRunning(os::currentProcessId()));
    // kGonePid is a number that no system hands out, so no running process can match it.
    EXPECT_FALSE(os::processRunning(kGonePid));
}

TEST(Processes, MemoryFigures)
{
    const std::optional<std::size_t> resident = os::residentSize();
    ASSERT_TRUE(resident.has_value());
    EXPECT_GT(*resident, 0u);
    // Only glibc tells what the heap holds.
    if (const std::optional<std::size_t> heap = os::heapInUse()) {
        // The heap figure is read again after the allocation and must have grown by at least its
        // 64 KiB.
        const auto before = *heap;
        // Small enough to come from the heap, not from a mapping of its own.
        auto block = std::make_unique<char[]>(64 * 1024);
        block[0] = 1;
        // block[0] is written and then printed in the message, so the block is used after the
        // check. A missing heap figure counts as 0 and fails.
        EXPECT_GE(os::heapInUse().value_or(0), before + 64 * 1024) << int(block[0]);
    }
}

struct Leftover {
    const char *tag;
    // The leftover's name, taken relative to the temporary folder.
    std::string name;
    enum Kind { File, Folder, Link } kind = File;
    // When true, a file is dated back one hour and a folder is dated back where possible. When
    // false, the file keeps the current time.
    bool old = true;
    // Whether a successful save must delete the leftover.
    bool removed = false;
};

class StaleTemporaries : public testing::TestWithParam<Leftover> {
protected:
    // Collects the error from dating a folder back. That error is not checked, because the folder
    // must stay either way.
    std::error_code ignored;
};

TEST_P(StaleTemporaries, NextSaveRemovesOnlyStaleOnes)
{
    const Leftover &l = GetParam();
    if (kWindows && l.kind == Leftover::Link)
        GTEST_SKIP() << "symbolic links need a privilege on Windows";
    TempDir dir;
    writeFile(dir / "p.rcf", someBytes(1236, 4));
    const fs::path leftover = dir / fromUtf8(l.name);
    switch (l.kind) {
    case Leftover::File: writeFile(leftover, someBytes(1236, 8)); break;
    case Leftover::Folder: fs::create_directory(leftover); break;
    case Leftover::Link:
        // The link points at an existing file, so it is a live link rather than a dangling one.
        writeFile(dir / "kept", "x");
        fs::create_symlink("kept", leftover);
        break;
    }
    if (l.old && l.kind == Leftover::File)
        makeOld(leftover);
    else if (l.old && l.kind == Leftover::Folder)
        // Windows' runtime cannot date a folder back; it stays either way.
        fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(1), ignored);

    ASSERT_TRUE(saveProjectFile(utf8(dir / "p.rcf"), defaultProject()).ok());
    // symlink_status does not follow a link, so a link leftover counts by its own presence and its
    // target cannot hide or fake it.
    EXPECT_EQ(fs::exists(fs::symlink_status(leftover)), !l.removed);
    EXPECT_EQ(readAll(dir / "p.rcf"), record(defaultProject()));
}

// Names made with this pid belong to a process that is gone, while names with the test's own pid
// belong to a live one.
const std::string kGone = std::to_string(kGonePid);
const std::string kOwn = std::to_string(os::currentProcessId());

// Only a hidden, well-formed, dated-back plain file whose process is gone is removed. "another
// file's" case shows the clean-up covers every file's temporaries in the folder, not just those of
// p.rcf.
INSTANTIATE_TEST_SUITE_P(Leftovers, StaleTemporaries, testing::Values(
    Leftover{"this file's, process gone", ".p.rcf.save-" + kGone + "-0", Leftover::File, true, true},
    Leftover{"another file's, process gone", ".other.rcf.save-" + kGone + "-17", Leftover::File, true, true},
    Leftover{"written a moment ago", ".p.rcf.save-" + kGone + "-0", Leftover::File, false, false},
    Leftover{"process still runs", ".p.rcf.save-" + kOwn + "-90", Leftover::File, true, false},
    Leftover{"not hidden", "p.rcf.save-" + kGone + "-0", Leftover::File, true, false},
    Leftover{"no counter", ".p.rcf.save-" + kGone, Leftover::File, true, false},
    Leftover{"something appended", ".p.rcf.save-" + kGone + "-0.bak", Leftover::File, true, false},
    Leftover{"a folder", ".p.rcf.save-" + kGone + "-0", Leftover::Folder, true, false},
    Leftover{"a symbolic link", ".p.rcf.save-" + kGone + "-0", Leftover::Link, true, false}),
    [](const testing::TestParamInfo<Leftover> &row) { return tagOf(row.param.tag); });

TEST(StaleTemporaries, FailedSaveRemovesNothing)
{
    TempDir dir;
    writeFile(dir / "p.rcf", someBytes(1236, 4));
    const fs::path leftover = dir / (".p.rcf.save-" + kGone + "-0");
    writeFile(leftover, "x");
    makeOld(leftover);
    os::testing::failNextSaveAt(SaveStep::Replace, kAccessDenied);
    EXPECT_FALSE(saveProjectFile(utf8(dir / "p.rcf"), defaultProject()).ok());
    // A save that fails at the replace step leaves even a stale temporary in place. Removal is
    // seen only after saves that went through.
    EXPECT_TRUE(fs::exists(leftover));
}
