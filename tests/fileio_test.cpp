#include "platform/fileio.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/file_bytes.h"
#include "tests/fixtures.h"

namespace {

using file_bytes::Get;
using file_bytes::Put;

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    dir_ = folder_.Path();
  }
  void TearDown() override {
    FileFailNthWrite(0);
    FileFailSync(false);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::vector<std::string> Entries() const { return file_bytes::Entries(dir_); }
  static int WriteString(HFILE f, const std::string& s) {
    return FileWrite(f, s.data(), static_cast<UINT>(s.size())) == s.size();
  }

  fixtures::TempFolder folder_{"fileio_test"};
  std::string dir_;
};

TEST_F(FileIoTest, ReplacementTakesThePlaceAndPermissionsOfTheOldFileOnlyOnCommit) {
  const std::string path = Path("PLAN.DWG");
  Put(path, "old contents");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);

  HFILE f = FileCreate(path.c_str());
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_TRUE(WriteString(f, "new"));
  EXPECT_EQ(Get(path), "old contents") << "the old file is untouched until the commit";
  ASSERT_EQ(FileCommit(f), 1);

  EXPECT_EQ(Get(path), "new");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"PLAN.DWG"}) << "no replacement file is left behind";
}

TEST_F(FileIoTest, NewFileGetsTheUsualPermissions) {
  const mode_t mask = umask(022);
  HFILE f = FileCreate(Path("NEW.DWG").c_str());
  ASSERT_NE(f, HFILE_ERROR);
  ASSERT_EQ(FileCommit(f), 1);
  umask(mask);
  struct stat st;
  ASSERT_EQ(stat(Path("NEW.DWG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(FileIoTest, SavingThroughASymbolicLinkWritesItsTarget) {
  struct Case {
    const char* what;
    bool targetExists;
  };
  for (const Case& c : {Case{"existing target", true}, Case{"dangling link", false}}) {
    SCOPED_TRACE(c.what);
    const std::string target = Path(std::string("target-") + (c.targetExists ? "a" : "b"));
    const std::string link = Path(std::string("link-") + (c.targetExists ? "a" : "b"));
    if (c.targetExists) Put(target, "old");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    HFILE f = FileCreate(link.c_str());
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_TRUE(WriteString(f, "through the link"));
    ASSERT_EQ(FileCommit(f), 1);

    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(Get(target), "through the link");
  }
}

TEST_F(FileIoTest, AbandonedOrFailedReplacementLeavesTheOldFileAndNoDebris) {
  struct Case {
    const char* what;
    int failAt;      // 0: every write succeeds
    bool commit;     // false: closed without a commit
    bool syncFails;  // the data does not reach the disk
  };
  const Case cases[] = {
      {"closed without commit", 0, false, false},
      {"first write fails", 1, true, false},
      {"third write fails, later writes too", 3, true, false},
      {"the data does not reach the disk", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Path("KEEP.DWG");
    Put(path, "precious drawing");
    FileFailNthWrite(c.failAt);
    FileFailSync(c.syncFails);
    HFILE f = FileCreate(path.c_str());
    ASSERT_NE(f, HFILE_ERROR);
    int ok = 1;
    for (int i = 1; i <= 5; ++i) {
      const int wrote = WriteString(f, "chunk");
      EXPECT_EQ(wrote, c.failAt == 0 || i < c.failAt) << "write " << i;
      ok &= wrote;
    }
    if (c.commit) {
      EXPECT_EQ(FileCommit(f), ok && !c.syncFails);
    } else {
      FileClose(f);
    }
    EXPECT_EQ(Get(path), "precious drawing");
    EXPECT_EQ(Entries(), std::vector<std::string>{"KEEP.DWG"});
    FileFailNthWrite(0);
    FileFailSync(false);
  }
}

// A child that starts replacing path, writes part of it and is killed
// there, as a save killed part-way is; its id, a process that is gone.
pid_t KilledPartWayThroughASave(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    HFILE f = FileCreate(path.c_str());
    if (f != HFILE_ERROR) FileWrite(f, "half a drawing", 14);
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// The replacement a killed save leaves beside the file is removed by the
// next save of that file; what is not of such a save is kept: one of a
// process still running (another copy of the program), of another file, or
// a name of another form.
TEST_F(FileIoTest, SaveRemovesWhatKilledSavesOfTheFileLeftAndNothingElse) {
  const std::string path = Path("PLAN.DWG");
  Put(path, "old drawing");
  const std::string gone = std::to_string(KilledPartWayThroughASave(path));
  std::vector<std::string> left = Entries();
  ASSERT_EQ(left.size(), 2u) << "the killed save left its replacement";
  EXPECT_EQ(left[0].rfind(".PLAN.DWG.save-" + gone + "-", 0), 0u) << left[0];

  const std::string running = std::to_string(getppid());
  const std::vector<std::string> kept = {
      ".OTHER.DWG.save-" + gone + "-1",   ".PLAN.DWG.save-" + gone, ".PLAN.DWG.save-" + gone + "-x",
      ".PLAN.DWG.save-" + running + "-1", ".PLAN.DWG.save-1-2",     "PLAN.DWG.save-" + gone + "-1"};
  for (const std::string& name : kept) Put(Path(name), "someone's");
  Put(Path(".PLAN.DWG.save-" + gone + "-7"), "another killed save");

  HFILE f = FileCreate(path.c_str());
  ASSERT_NE(f, HFILE_ERROR);
  ASSERT_TRUE(WriteString(f, "new drawing"));
  ASSERT_EQ(FileCommit(f), 1);

  std::vector<std::string> expected = kept;
  expected.push_back("PLAN.DWG");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Get(path), "new drawing");
}

// Removing them on its own (as the start-up does) touches no other file.
TEST_F(FileIoTest, StaleReplacementsGoWithoutASave) {
  const std::string path = Path("PLAN.DWG");
  Put(path, "old drawing");
  KilledPartWayThroughASave(path);
  FileRemoveStaleReplacements(path.c_str());
  EXPECT_EQ(Entries(), std::vector<std::string>{"PLAN.DWG"});
  EXPECT_EQ(Get(path), "old drawing");
  FileRemoveStaleReplacements(Path("MISSING/PLAN.DWG").c_str());  // a folder that is gone: nothing to do
}

// A real short write: the process may not grow a file past a few bytes, as
// on a disk that fills up during the save.
TEST_F(FileIoTest, DiskFullDuringTheWriteKeepsTheOldFile) {
  const std::string path = Path("FULL.DWG");
  Put(path, "old drawing");
  int committed;
  {
    fixtures::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Set());
    HFILE f = FileCreate(path.c_str());
    ASSERT_NE(f, HFILE_ERROR);
    const std::string block(1000, 'x');
    for (int i = 0; i < 100; ++i) WriteString(f, block);
    committed = FileCommit(f);
  }
  EXPECT_EQ(committed, 0);
  EXPECT_EQ(Get(path), "old drawing");
  EXPECT_EQ(Entries(), std::vector<std::string>{"FULL.DWG"});
}

TEST_F(FileIoTest, CreateRefusesWhatCannotBeWritten) {
  ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
  Put(Path("readonly"), "x");
  ASSERT_EQ(chmod(Path("readonly").c_str(), 0444), 0);
  ASSERT_EQ(symlink("loop", Path("loop").c_str()), 0);
  struct Case {
    std::string path;
    bool skipAsRoot;  // the superuser may write anything
  };
  const Case cases[] = {
      {Path("missing/PLAN.DWG"), false},
      {Path("folder"), false},
      {Path("loop"), false},
      {Path("readonly"), true},
  };
  for (const Case& c : cases) {
    if (c.skipAsRoot && geteuid() == 0) continue;
    EXPECT_EQ(FileCreate(c.path.c_str()), HFILE_ERROR) << c.path;
  }
}

TEST_F(FileIoTest, NamesAreTakenLiterally) {
  const std::string name = "a; touch pwned $(id) `id` *.DWG";
  HFILE f = FileCreate(Path(name).c_str());
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_TRUE(WriteString(f, "z"));
  ASSERT_EQ(FileCommit(f), 1);
  EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

TEST_F(FileIoTest, TheLongestNameCanBeReplaced) {
  const std::string name = std::string(251, 'n') + ".DWG";  // 255 bytes, the most a name may have
  Put(Path(name), "old");
  HFILE f = FileCreate(Path(name).c_str());
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_TRUE(WriteString(f, "new"));
  ASSERT_EQ(FileCommit(f), 1);
  EXPECT_EQ(Get(Path(name)), "new");
  EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

TEST_F(FileIoTest, ReadsWholeCountsAndShortAtTheEnd) {
  std::string bytes(200000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  Put(Path("big"), bytes);
  HFILE f = FileOpen(Path("big").c_str());
  ASSERT_NE(f, HFILE_ERROR);
  std::string back;
  char chunk[30000];
  UINT n;
  while ((n = FileRead(f, chunk, sizeof chunk)) == sizeof chunk) back.append(chunk, n);
  back.append(chunk, n);
  EXPECT_EQ(n, bytes.size() % sizeof chunk);
  EXPECT_EQ(FileRead(f, chunk, 1), 0u);
  FileClose(f);
  EXPECT_EQ(back, bytes);

  EXPECT_EQ(FileOpen(Path("absent").c_str()), HFILE_ERROR);
  EXPECT_EQ(FileOpen(dir_.c_str()), HFILE_ERROR);
}

// Fields of every size, and runs longer than the buffer, crossing its ends
// at every offset: the file holds them in order, and reads of other sizes
// take them back whole.
TEST_F(FileIoTest, BufferedWritesAndReadsKeepEveryByteInOrder) {
  const UINT sizes[] = {2, 8, 4, 1, 7, 30, 65535, 2, 65536, 8, 70000, 3, 200000, 5, 1048575, 1, 1048576, 6, 1100000, 2};
  std::string bytes;
  HFILE f = FileCreate(Path("mixed").c_str());
  ASSERT_NE(f, HFILE_ERROR);
  for (int round = 0; round < 3; ++round) {
    for (UINT size : sizes) {
      std::string field(size, '\0');
      for (UINT i = 0; i < size; ++i) field[i] = static_cast<char>(bytes.size() + i * 13);
      ASSERT_TRUE(WriteString(f, field)) << size;
      bytes += field;
    }
  }
  ASSERT_EQ(FileCommit(f), 1);
  EXPECT_TRUE(Get(Path("mixed")) == bytes);

  f = FileOpen(Path("mixed").c_str());
  ASSERT_NE(f, HFILE_ERROR);
  std::string back;
  const UINT reads[] = {8, 2, 100000, 4, 1, 65536, 3, 1048576, 2, 1100000};
  std::vector<char> chunk(1100000);
  for (size_t i = 0; back.size() < bytes.size(); ++i) {
    const UINT want = reads[i % std::size(reads)];
    const UINT n = FileRead(f, chunk.data(), want);
    back.append(chunk.data(), n);
    if (n < want) break;
  }
  FileClose(f);
  EXPECT_TRUE(back == bytes);
}

// A file read and another written field by field at the same time, as a
// copy does: each keeps its own place in its own buffer.
TEST_F(FileIoTest, AFileReadAndAFileWrittenTogetherKeepTheirPlaces) {
  std::string bytes(3000000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + i / 977);
  Put(Path("from"), bytes);
  HFILE in = FileOpen(Path("from").c_str());
  HFILE out = FileCreate(Path("to").c_str());
  ASSERT_NE(in, HFILE_ERROR);
  ASSERT_NE(out, HFILE_ERROR);
  const UINT fields[] = {2, 8, 4, 7};
  char field[8];
  for (size_t i = 0, done = 0; done < bytes.size(); ++i) {
    const UINT want = static_cast<UINT>(std::min<size_t>(fields[i % std::size(fields)], bytes.size() - done));
    ASSERT_EQ(FileRead(in, field, want), want);
    ASSERT_EQ(FileWrite(out, field, want), want);
    done += want;
  }
  EXPECT_EQ(FileRead(in, field, 1), 0u);
  FileClose(in);
  ASSERT_EQ(FileCommit(out), 1);
  EXPECT_TRUE(Get(Path("to")) == bytes);
}

// Large files are read ahead of the reader: two read in turn each keep their
// own bytes in order, one closed part way lets the next files read whole,
// and the end of a file stays its end.
TEST_F(FileIoTest, LargeFilesReadInTurnOrLeftPartWayKeepTheirBytes) {
  auto pattern = [](size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * seed + i / 4099);
    return bytes;
  };
  const std::string first = pattern(5000000, 31), second = pattern(3100007, 17);
  Put(Path("first"), first);
  Put(Path("second"), second);
  for (int round = 0; round < 3; ++round) {
    HFILE left = FileOpen(Path("first").c_str());
    ASSERT_NE(left, HFILE_ERROR);
    std::vector<char> chunk(70001);
    ASSERT_EQ(FileRead(left, chunk.data(), 1000), 1000u);
    FileClose(left);  // while parts of it wait to be taken
    HFILE a = FileOpen(Path("first").c_str());
    HFILE b = FileOpen(Path("second").c_str());
    ASSERT_NE(a, HFILE_ERROR);
    ASSERT_NE(b, HFILE_ERROR);
    std::string backA, backB;
    for (bool more = true; more;) {
      const UINT n = FileRead(a, chunk.data(), 48);
      backA.append(chunk.data(), n);
      const UINT m = FileRead(b, chunk.data(), static_cast<UINT>(chunk.size()));
      backB.append(chunk.data(), m);
      more = n == 48 || m == chunk.size();
    }
    EXPECT_EQ(FileRead(a, chunk.data(), 1), 0u);
    EXPECT_EQ(FileRead(b, chunk.data(), 1), 0u);
    FileClose(a);
    FileClose(b);
    EXPECT_TRUE(backA == first) << round;
    EXPECT_TRUE(backB == second) << round;
  }
}

// A failure set up while a file is being written counts from the next
// write on, however the writes before it went.
TEST_F(FileIoTest, FailureSetUpPartWayFailsTheWriteItNames) {
  const std::string path = Path("KEEP.DWG");
  Put(path, "precious drawing");
  HFILE f = FileCreate(path.c_str());
  ASSERT_NE(f, HFILE_ERROR);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(WriteString(f, "before"));
  FileFailNthWrite(3);
  EXPECT_TRUE(WriteString(f, "one"));
  EXPECT_TRUE(WriteString(f, "two"));
  EXPECT_FALSE(WriteString(f, "three"));
  FileFailNthWrite(0);
  EXPECT_FALSE(WriteString(f, "after")) << "a file that failed a write takes no more";
  EXPECT_EQ(FileCommit(f), 0);
  EXPECT_EQ(Get(path), "precious drawing");
  EXPECT_EQ(Entries(), std::vector<std::string>{"KEEP.DWG"});
}

}  // namespace
