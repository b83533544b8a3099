#include "platform/kernel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/mem_mgr.h"
#include "platform/testing.h"

namespace {

TEST(GlobalMemory, BlockLifeCycle) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
  ASSERT_NE(block, 0u);
  EXPECT_EQ(GlobalSize(block), 100u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], 0) << i;
  bytes[99] = 7;
  // A second lock gives the same address and the lock count is kept.
  EXPECT_EQ(GlobalLock(block), bytes);
  EXPECT_TRUE(GlobalUnlock(block));
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_FALSE(GlobalUnlock(block));  // not locked any more
  EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[99], 7);
  EXPECT_EQ(GlobalFree(block), 0u);  // freeing a locked block is allowed
  // A freed handle is no block.
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalFree(block), block);
}

TEST(GlobalMemory, InvalidHandlesAreRefused) {
  for (HGLOBAL handle : {0u, 0xFFFFFFu, 0xFFFFFFFFu}) {
    EXPECT_EQ(GlobalLock(handle), nullptr) << handle;
    EXPECT_EQ(GlobalSize(handle), 0u) << handle;
    EXPECT_FALSE(GlobalUnlock(handle)) << handle;
    EXPECT_EQ(GlobalFree(handle), handle) << handle;
  }
}

TEST(GlobalMemory, ManyBlocksKeepTheirOwnContents) {
  std::vector<HGLOBAL> handles;
  for (int i = 0; i < 2000; ++i) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(h, 0u);
    *static_cast<int*>(GlobalLock(h)) = i;
    GlobalUnlock(h);
    handles.push_back(h);
  }
  // Free every other block, then allocate again: reused handles are fresh
  // blocks and the survivors are untouched.
  for (std::size_t i = 0; i < handles.size(); i += 2) ASSERT_EQ(GlobalFree(handles[i]), 0u);
  for (std::size_t i = 0; i < handles.size(); i += 2) {
    handles[i] = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    ASSERT_NE(handles[i], 0u);
    EXPECT_EQ(GlobalSize(handles[i]), 16u);
    EXPECT_EQ(*static_cast<int*>(GlobalLock(handles[i])), 0);
    GlobalUnlock(handles[i]);
  }
  for (std::size_t i = 1; i < handles.size(); i += 2) {
    EXPECT_EQ(*static_cast<int*>(GlobalLock(handles[i])), static_cast<int>(i));
    GlobalUnlock(handles[i]);
  }
  for (HGLOBAL h : handles) GlobalFree(h);
}

TEST(GlobalMemory, LimitMakesAllocationFail) {
  FreeMem();  // a store left by an earlier test would count against the limit
  SetGlobalMemoryLimit(1000);
  HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 600);
  EXPECT_NE(first, 0u);
  EXPECT_LE(GetFreeSpace(0), 400u);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 600), 0u);
  GlobalFree(first);
  HGLOBAL again = GlobalAlloc(GMEM_MOVEABLE, 600);
  EXPECT_NE(again, 0u);
  GlobalFree(again);
  SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
  EXPECT_GT(GetFreeSpace(0), 1000u);
}

TEST(GlobalReserve, BlocksAreCarvedInOrderAndCountedLikeOthers) {
  FreeMem();  // a store left by an earlier test would hold the reserve
  HGLOBAL reserve = GlobalReserve(3 * 112);
  ASSERT_NE(reserve, 0u);
  HGLOBAL first = GlobalAllocFrom(reserve, GMEM_MOVEABLE, 100);
  HGLOBAL second = GlobalAllocFrom(reserve, GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(GlobalSize(first), 100u);
  auto* a = static_cast<unsigned char*>(GlobalLock(first));
  auto* b = static_cast<unsigned char*>(GlobalLock(second));
  EXPECT_EQ(b - a, 112) << "the next block starts on the next boundary";
  for (int i = 0; i < 100; ++i) ASSERT_EQ(b[i], 0) << i;
  // The test limit counts carved blocks as it counts the heap's.
  SetGlobalMemoryLimit(150);
  EXPECT_EQ(GlobalAllocFrom(reserve, GMEM_MOVEABLE, 100), 0u);
  SetGlobalMemoryLimit(kNoGlobalMemoryLimit);
  EXPECT_EQ(GlobalAllocFrom(reserve, GMEM_MOVEABLE, 113), 0u) << "past the reserve's room";
  // The last block given back leaves its room to the next.
  HGLOBAL third = GlobalAllocFrom(reserve, GMEM_MOVEABLE, 100);
  ASSERT_NE(third, 0u);
  auto* c = static_cast<unsigned char*>(GlobalLock(third));
  EXPECT_EQ(GlobalFree(third), 0u);
  third = GlobalAllocFrom(reserve, GMEM_MOVEABLE, 100);
  EXPECT_EQ(GlobalLock(third), c);
  // Not from a heap block, and the reserve outlives its blocks.
  HGLOBAL heap = GlobalAlloc(GMEM_MOVEABLE, 300);
  EXPECT_EQ(GlobalAllocFrom(heap, GMEM_MOVEABLE, 10), 0u);
  GlobalFree(heap);
  EXPECT_EQ(GlobalFree(reserve), reserve) << "its blocks are still live";
  for (HGLOBAL block : {first, second, third}) EXPECT_EQ(GlobalFree(block), 0u);
  EXPECT_EQ(GlobalFree(reserve), 0u);
  EXPECT_EQ(GlobalAllocFrom(reserve, GMEM_MOVEABLE, 10), 0u);
  EXPECT_EQ(GlobalReserve(0), 0u);
}

// Resident memory of the process in bytes.
uint64_t Resident() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

// Written pages of a freed reserve stay with the process for the next
// reserve (as the heap keeps freed blocks) until GlobalCompact; a smaller
// reserve keeps only what it can reach.
TEST(GlobalReserve, FreedPagesStayForTheNextReserveUntilCompacted) {
  constexpr DWORD kBlock = 64 << 20;
  FreeMem();
  GlobalCompact(0);
  const uint64_t before = Resident();
  HGLOBAL reserve = GlobalReserve(kBlock);
  ASSERT_NE(reserve, 0u);
  HGLOBAL block = GlobalAllocFrom(reserve, GMEM_MOVEABLE, kBlock);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  std::memset(bytes, 7, kBlock);
  EXPECT_GT(Resident(), before + kBlock / 2);
  GlobalFree(block);
  GlobalFree(reserve);
  EXPECT_GT(Resident(), before + kBlock / 2);
  reserve = GlobalReserve(kBlock / 2);
  block = GlobalAllocFrom(reserve, GMEM_MOVEABLE, kBlock / 2);
  EXPECT_EQ(GlobalLock(block), bytes) << "a smaller reserve takes the kept pages";
  EXPECT_LT(Resident(), before + kBlock * 3 / 4) << "but not those it will never reach";
  GlobalFree(block);
  GlobalFree(reserve);
  GlobalCompact(0);
  EXPECT_LT(Resident(), before + kBlock / 4);
}

TEST(Module, FileNameIsTheRunningProgram) {
  char path[257];
  int length = GetModuleFileName(0, path, sizeof path);
  ASSERT_GT(length, 0);
  EXPECT_EQ(path[0], '/');
  EXPECT_TRUE(std::filesystem::exists(path));
  char shortPath[5];
  EXPECT_EQ(GetModuleFileName(0, shortPath, sizeof shortPath), 4);
  EXPECT_EQ(std::string(shortPath), std::string(path, 4));
}

// Sets the environment for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    had_ = old != nullptr;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("draftwright-profile-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
    std::ofstream file(path_);
    file << "; system profile\n"
            "[Intl]\n"
            "  sDecimal = , \n"
            "iDigits=2\n"
            "iCountry=abc\n"
            "sQuoted=\"  spaced  \"\n"
            "sUtf8=\xC3\xA9\xC3\xA9\n"
            "[windows]\n"
            "device=Office Laser,cups,office\n"
            "[other]\n"
            "iDigits=9\n";
  }
  void TearDown() override {
    std::filesystem::remove(path_);
    std::filesystem::remove(path_.string() + ".lock");
  }

  std::string Read(const char* section, const char* key, const char* def, int size = 80) {
    char buffer[80];
    int length = GetProfileString(section, key, def, buffer, size);
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
    return buffer;
  }

  std::filesystem::path path_;
  ScopedEnv lcAll_{"LC_ALL", "C"};
  ScopedEnv lang_{"LANG", nullptr};
  ScopedEnv profile_{"DRAFTWRIGHT_PROFILE", nullptr};
};

TEST_F(Profile, StringsFromTheFile) {
  ScopedEnv env("DRAFTWRIGHT_PROFILE", path_.c_str());
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    int size;
    const char* expected;
  } cases[] = {
      {"intl", "sdecimal", ".", 80, ","},  // names ignore case, blanks trimmed
      {"intl", "iDigits", "3", 80, "2"},
      {"intl", "sQuoted", "", 80, "  spaced  "},
      {"intl", "missing", "dflt", 80, "dflt"},
      {"nosection", "iDigits", "x", 80, "x"},
      {"windows", "device", ",,,", 80, "Office Laser,cups,office"},
      {"windows", "device", ",,,", 7, "Office"},
      {"intl", "sUtf8", "", 4, "\xC3\xA9"},  // a cut keeps whole characters
      {"intl", "sUtf8", "", 5, "\xC3\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.section, c.key, c.def, c.size), c.expected) << c.section << "/" << c.key << "/" << c.size;
  }
}

TEST_F(Profile, Integers) {
  ScopedEnv env("DRAFTWRIGHT_PROFILE", path_.c_str());
  EXPECT_EQ(GetProfileInt("intl", "iDigits", 3), 2u);
  EXPECT_EQ(GetProfileInt("other", "iDigits", 3), 9u);
  EXPECT_EQ(GetProfileInt("intl", "iMissing", 3), 3u);
  EXPECT_EQ(GetProfileInt("intl", "iCountry", 5), 5u);  // not a number
}

TEST_F(Profile, MissingFileGivesDefaults) {
  ScopedEnv env("DRAFTWRIGHT_PROFILE", (path_.string() + ".none").c_str());
  EXPECT_EQ(Read("intl", "sDecimal", "."), ".");
  EXPECT_EQ(GetProfileInt("intl", "iDigits", 3), 3u);
}

TEST_F(Profile, DesktopLocaleFillsMissingKeys) {
  ScopedEnv env("DRAFTWRIGHT_PROFILE", (path_.string() + ".none").c_str());
  struct Case {
    const char* locale;
    const char* decimal;
    const char* measure;
  } cases[] = {
      {"de_DE.UTF-8", ",", "0"}, {"en_US.UTF-8", ".", "1"}, {"C", "?", "?"}, {"POSIX", "?", "?"}, {"C.UTF-8", "?", "?"},
  };
  for (const Case& c : cases) {
    ScopedEnv all("LC_ALL", c.locale);
    EXPECT_EQ(Read("intl", "sDecimal", "?"), c.decimal) << c.locale;
    EXPECT_EQ(Read("intl", "iMeasure", "?"), c.measure) << c.locale;
  }
}

TEST_F(Profile, FileWinsOverDesktop) {
  ScopedEnv env("DRAFTWRIGHT_PROFILE", path_.c_str());
  ScopedEnv all("LC_ALL", "en_US.UTF-8");
  EXPECT_EQ(Read("intl", "sDecimal", "."), ",");
}

std::string FileText(const std::filesystem::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// Files a write left beside the profile, its lock file apart.
int TemporariesBeside(const std::filesystem::path& profile) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(profile.parent_path()))
    count += entry.path().string().rfind(profile.string() + ".", 0) == 0 && entry.path().extension() != ".lock";
  return count;
}

// What the program writes changes its own entry and keeps every other line
// as it was: comments, sections and keys it does not know.
TEST_F(Profile, WritingKeepsWhatTheProgramDoesNotKnow) {
  ScopedEnv env("DRAFTWRIGHT_PROFILE", path_.c_str());
  const std::string before = FileText(path_);
  ASSERT_TRUE(WriteProfileString("windows", "device", "PDF,pdf,/tmp/x.pdf"));
  std::string expected = before;
  expected.replace(expected.find("Office Laser,cups,office"), 24, "PDF,pdf,/tmp/x.pdf");
  EXPECT_EQ(FileText(path_), expected);
  ASSERT_TRUE(WriteProfileString("Draftwright", "File1", "/a.dwg"));
  EXPECT_EQ(FileText(path_), expected + "[Draftwright]\nFile1=/a.dwg\n");
  ASSERT_TRUE(WriteProfileString("Draftwright", "File1", nullptr));
  EXPECT_EQ(FileText(path_), expected + "[Draftwright]\n");
}

// Two running copies writing at the same time each keep the other's
// entries, and the file never holds a mix of both.
TEST_F(Profile, InterleavedWritersKeepBothEntries) {
  ScopedEnv env("DRAFTWRIGHT_PROFILE", path_.c_str());
  constexpr int kKeys = 150;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      for (int i = 0; i < kKeys; ++i) {
        const std::string key = "w" + std::to_string(w) + "k" + std::to_string(i);
        if (!WriteProfileString("race", key.c_str(), "value")) _exit(1);
      }
      _exit(0);
    }
  }
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  char buffer[16];
  int missing = 0;
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = "w" + std::to_string(w) + "k" + std::to_string(i);
      missing += GetProfileString("race", key.c_str(), "", buffer, sizeof buffer) == 0;
    }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(GetProfileInt("intl", "iDigits", 0), 2u);  // what was there stays
  EXPECT_EQ(TemporariesBeside(path_), 0);
}

// A write that cannot finish, here one beyond the largest file the process
// may write, fails and leaves the old profile whole and nothing beside it.
TEST_F(Profile, FailedWriteLeavesTheOldFileWhole) {
  ScopedEnv env("DRAFTWRIGHT_PROFILE", path_.c_str());
  const std::string before = FileText(path_);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = before.size() / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const BOOL written = WriteProfileString("Draftwright", "File1", "/home/u/drawing.dwg");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(FileText(path_), before);
  EXPECT_EQ(TemporariesBeside(path_), 0);
}

TEST_F(Profile, FileNameFollowsTheEnvironment) {
  {
    ScopedEnv env("DRAFTWRIGHT_PROFILE", "/tmp/p.ini");
    EXPECT_STREQ(GetProfileFileName(), "/tmp/p.ini");
  }
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_STREQ(GetProfileFileName(), "/cfg/draftwright/profile.ini");
  }
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", "/home/u");
  EXPECT_STREQ(GetProfileFileName(), "/home/u/.config/draftwright/profile.ini");
}

}  // namespace
