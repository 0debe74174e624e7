// The bounded reader and the atomic writer that every file of the game goes through.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileBytes.h"

namespace {
namespace fs = std::filesystem;

// The process id in the name keeps test runs at the same time apart, and clearing first removes
// what an earlier run with the same id left. Tests that list the folder or expect it empty rely on
// this. The folder is not deleted afterwards.
std::string freshFolder(const std::string& name) {
  fs::path p = fs::path(::testing::TempDir()) / ("platform-files-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

// Reads in binary mode to the end of the stream. A file that cannot be opened gives an empty
// string, just like an empty file. On a pipe the open waits for a writer, and the read ends once
// the writer has closed it.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One path that must be refused: make puts the obstacle at the path, and reason is only a part of
// the expected message, so the rest of the wording may change.
struct RefusedRead {
  const char* name;
  void (*make)(const std::string& path);
  const char* reason;
};

// Both tests that walk this table use a cap of 1024, so 1025 bytes is the smallest file over it.
// The sparse file holds one real byte and is then stretched to 4 << 30 = 4294967296 bytes; that
// size cut to 32 bits would be 0 and would pass as small.
const RefusedRead Refused[] = {
    {"missing", [](const std::string&) {}, "No such file"},
    {"folder", [](const std::string& p) { fs::create_directory(p); }, "it is a folder"},
    {"pipe without writer", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "not a regular file"},
    {"link to the zero device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
    {"over the cap", [](const std::string& p) { std::ofstream(p) << std::string(1025, 'x'); }, "larger than 1024 bytes"},
    {"sparse 4 GB", [](const std::string& p) { std::ofstream(p).put('x'); fs::resize_file(p, 4ull << 30); }, "larger than"},
};

// The pipe has no writer, so a plain blocking open would hang here instead of failing. Both
// outputs start with old data, which proves that a refusal empties them instead of leaving stale
// bytes for the caller.
TEST(ReadFileBytes, RefusesWhatIsNoSmallRegularFileWithItsReason) {
  std::string folder = freshFolder("refused");
  for (const RefusedRead& c : Refused) {
    std::string path = folder + "/" + c.name;
    c.make(path);
    std::vector<unsigned char> bytes{1, 2, 3};
    std::string text = "old", why;
    EXPECT_FALSE(readFileBytes(path, bytes, 1024, &why)) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    EXPECT_TRUE(bytes.empty()) << c.name;
    EXPECT_FALSE(readFileText(path, text, 1024)) << c.name;
    EXPECT_TRUE(text.empty()) << c.name;
  }
}

// The cap is inclusive: 1024 bytes pass here, while 1025 are refused in the table above. Each
// temporary stream closes at the end of its statement, so the data is on file before the read.
TEST(ReadFileBytes, ReadsUpToTheCapExactly) {
  std::string folder = freshFolder("cap");
  std::ofstream(folder + "/at-cap") << std::string(1024, 'y');
  std::ofstream(folder + "/empty");
  std::string text;
  ASSERT_TRUE(readFileText(folder + "/at-cap", text, 1024));
  EXPECT_EQ(text, std::string(1024, 'y'));
  // The string still holds the 1024 letters of the read before, so an empty result shows that it
  // was replaced, not appended to.
  ASSERT_TRUE(readFileText(folder + "/empty", text, 1024));
  EXPECT_EQ(text, "");
}

// /proc files say size 0 and then hold more: read as they come, still within the cap.
TEST(ReadFileBytes, FilesLargerThanTheyClaimAreStillBounded) {
  std::string text;
  ASSERT_TRUE(readFileText("/proc/self/status", text, 1u << 20));
  EXPECT_NE(text.find("Name:"), std::string::npos);
  std::string why;
  // The reported size of 0 would pass a cap of 16, so this refusal can only come from counting the
  // bytes actually read.
  EXPECT_FALSE(readFileText("/proc/self/status", text, 16, &why));
  EXPECT_NE(why.find("larger than 16 bytes"), std::string::npos) << why;
}

// Unlike the other readers, a file over the limit succeeds here: with 10 bytes in the file, a
// limit of 4 gives "0123" and sets cut.
TEST(ReadFileStart, KeepsTheFirstBytesOfALongerFileAndSaysSo) {
  std::string folder = freshFolder("start");
  std::ofstream(folder + "/long") << "0123456789";
  std::vector<unsigned char> bytes;
  bool cut = false;
  ASSERT_TRUE(readFileStart(folder + "/long", bytes, 4, cut));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123");
  EXPECT_TRUE(cut);
  // A limit equal to the file's length cuts nothing. The flag is still true from the call before,
  // so this also shows that success resets it.
  ASSERT_TRUE(readFileStart(folder + "/long", bytes, 10, cut));
  EXPECT_EQ(bytes.size(), 10u);
  EXPECT_FALSE(cut);
  fs::create_directory(folder + "/dir");
  EXPECT_FALSE(readFileStart(folder + "/dir", bytes, 10, cut));
}

// The table is built again in a folder of its own, because making a folder, pipe or link fails
// where one already exists.
TEST(CheckReadableFile, AppliesTheSameChecksWithoutReading) {
  std::string folder = freshFolder("check");
  for (const RefusedRead& c : Refused) {
    std::string path = folder + "/" + c.name;
    c.make(path);
    std::string why;
    EXPECT_FALSE(checkReadableFile(path, 1024, &why)) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
  std::ofstream(folder + "/good") << "fine";
  EXPECT_TRUE(checkReadableFile(folder + "/good", 1024));
}

TEST(WriteFileAtomically, ReplacesTheFileWholeWithTheUsualPermissions) {
  std::string folder = freshFolder("write");
  std::string path = folder + "/out.txt";
  std::ofstream(path) << "old contents";
  // The returned string is the reason for a failure, so an empty one means success.
  ASSERT_EQ(writeFileAtomically(path, "new"), "");
  EXPECT_EQ(contents(path), "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the file must end up as 0666 & ~022 = 0644, not with the tighter mode that temporary
  // files often get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  ASSERT_EQ(writeFileAtomically(folder + "/fresh", ""), "") << "an empty file is a file";
  EXPECT_TRUE(fs::exists(folder + "/fresh"));
}

TEST(WriteFileAtomically, FailuresSayWhyAndLeaveNothingBehind) {
  std::string folder = freshFolder("fail");
  std::ofstream(folder + "/kept") << "kept";
  fs::create_directory(folder + "/a-folder");
  struct Case { std::string path; const char* reason; };
  const Case cases[] = {
      {"/dev/full", "No space left"},
      {folder + "/no-such-folder/file", "No such file"},
      {folder + "/a-folder", "Is a directory"},
      {folder + "/kept/below-a-file", "Not a directory"},
  };
  // Opening /dev/full works and only writing to it fails, while the other paths cannot be put in
  // place as a file at all.
  for (const Case& c : cases) {
    std::string why = writeFileAtomically(c.path, std::string(100000, 'z'));
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
  }
  // The listing would show a temporary file left by a failed write. It is sorted because a
  // directory is listed in no fixed order.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a-folder", "kept"}));
  EXPECT_EQ(contents(folder + "/kept"), "kept");
}

// A pipe or device is written in place: renaming over it would replace it with a file.
TEST(WriteFileAtomically, APipeIsWrittenInPlace) {
  std::string folder = freshFolder("pipe");
  std::string pipe = folder + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  std::string got;
  // The reader runs in its own thread because its open blocks until the pipe gets a writer, which
  // is the main thread below.
  std::thread reader([&] { got = contents(pipe); });
  // The reader may not have opened yet: the writer's open waits for none, so retry briefly.
  std::string why;
  // At most 200 tries of 10 ms each, so about two seconds.
  for (int attempt = 0; attempt < 200; ++attempt) {
    why = writeFileAtomically(pipe, "through the pipe");
    if (why.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The reader thread fills the string, so it must have ended before the string is checked.
  reader.join();
  EXPECT_EQ(why, "");
  EXPECT_EQ(got, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST(AtomicFileWriter, NothingIsInPlaceBeforeCommitAndADiscardLeavesNothing) {
  std::string folder = freshFolder("writer");
  std::string path = folder + "/trace";
  {
    // The inner block ends the writer's life without a commit, so its destructor has to discard
    // the data written so far.
    AtomicFileWriter w;
    ASSERT_EQ(w.open(path), "");
    ASSERT_TRUE(w.write("line 1\n"));
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_TRUE(fs::is_empty(folder)) << "destroyed without commit";
  AtomicFileWriter w;
  ASSERT_EQ(w.open(path), "");
  ASSERT_TRUE(w.write("line 1\n"));
  ASSERT_TRUE(w.write("line 2\n"));
  ASSERT_EQ(w.commit(), "");
  EXPECT_EQ(contents(path), "line 1\nline 2\n");

  // This device accepts the open and refuses the data, so even a one-byte write must report
  // failure at once. The later commit must still give the first reason.
  AtomicFileWriter full;
  ASSERT_EQ(full.open("/dev/full"), "");
  EXPECT_FALSE(full.write("x"));
  EXPECT_FALSE(full.write("y")) << "stays failed";
  EXPECT_NE(full.commit().find("No space"), std::string::npos);
}
}  // namespace
