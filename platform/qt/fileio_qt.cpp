// Files on POSIX calls, buffered, with replacement by rename.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/fileio.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/test_seams.h"
#include "platform/session.h"

namespace {

// Large enough that the writes and reads of a big drawing are few, and
// that the disk can start on each written part while the next one fills.
constexpr size_t BufferSize = 1024 * 1024;
// Reads take less at a time: what one brings stays in the processor's cache
// until the fields are copied out of it.
constexpr size_t ReadSize = 256 * 1024;
constexpr int MaxLinkDepth = 40;
constexpr size_t MaxStemName = 200;  // of the 255 bytes a name may have

// One read of up to count bytes, past interruptions: the bytes read, 0 at
// the end of the file, negative on an error.
ssize_t ReadPart(int fd, unsigned char* into, size_t count) {
  ssize_t n;
  do n = read(fd, into, count);
  while (n < 0 && errno == EINTR);
  return n;
}

// A large file is read ahead on a thread of its own: while the reader takes
// the fields out of one part, the system copies the next ones out of its
// cache. The parts come to the reader in the file's order.
class ReadAhead {
 public:
  // Files this large are worth a thread.
  static constexpr off_t MinFileSize = 4 * static_cast<off_t>(ReadSize);

  // The thread starts at once; nullptr when the system has none to give.
  static std::unique_ptr<ReadAhead> Start(int fd) {
    auto ahead = std::unique_ptr<ReadAhead>(new ReadAhead());
    try {
      ahead->thread_ = std::thread([raw = ahead.get(), fd] { raw->Run(fd); });
    } catch (const std::system_error&) {
      return nullptr;
    }
    return ahead;
  }

  ~ReadAhead() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // Swaps the next part into buffer (of at least ReadSize bytes), whose
  // old bytes are done with: as ReadPart gives its count.
  ssize_t Take(std::unique_ptr<unsigned char[]>& buffer) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return taken_ < filled_; });
    Part& part = parts_[taken_ % parts_.size()];
    const ssize_t count = part.count;
    if (count > 0) {
      std::swap(buffer, part.bytes);
      ++taken_;
    }
    lock.unlock();
    changed_.notify_all();
    return count;
  }

 private:
  struct Part {
    std::unique_ptr<unsigned char[]> bytes = std::make_unique_for_overwrite<unsigned char[]>(ReadSize);
    ssize_t count = 0;
  };

  ReadAhead() = default;

  // Fills the free parts in turn until the end of the file, an error or
  // the reader's close; the last part filled tells which of the first two.
  void Run(int fd) {
    for (uint64_t next = 0;; ++next) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || next - taken_ < parts_.size(); });
      if (stopping_) return;
      Part& part = parts_[next % parts_.size()];
      lock.unlock();
      part.count = ReadPart(fd, part.bytes.get(), ReadSize);
      lock.lock();
      filled_ = next + 1;
      const bool last = part.count <= 0;
      lock.unlock();
      changed_.notify_all();
      if (last) return;
    }
  }

  std::array<Part, 4> parts_;
  uint64_t filled_ = 0;  // parts filled so far,
  uint64_t taken_ = 0;   // of which the reader has taken these
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
};

struct OpenFile {
  int fd = -1;
  bool writing = false;
  bool failed = false;    // a write went wrong: the file can no longer be committed
  std::string target;     // the name a replacement takes on commit
  std::string temporary;  // the replacement's own name until then
  // Reading: bytes start to end of the buffer are read from the file but
  // not yet taken. Writing: the first end bytes wait to be written.
  std::unique_ptr<unsigned char[]> buffer = std::make_unique_for_overwrite<unsigned char[]>(BufferSize);
  size_t start = 0;
  size_t end = 0;
  off_t flushed = 0;                 // bytes written to the file so far
  std::unique_ptr<ReadAhead> ahead;  // for a large file read
};

std::vector<std::unique_ptr<OpenFile>> files;
int writesUntilFailure = 0;

OpenFile* Lookup(HFILE handle) {
  if (handle < 0 || static_cast<size_t>(handle) >= files.size()) return nullptr;
  return files[handle].get();
}

HFILE Register(std::unique_ptr<OpenFile> file) {
  for (size_t i = 0; i < files.size(); ++i) {
    if (!files[i]) {
      files[i] = std::move(file);
      return static_cast<HFILE>(i);
    }
  }
  files.push_back(std::move(file));
  return static_cast<HFILE>(files.size() - 1);
}

// What the inline reads and writes took from or put in the rooms goes back
// into their files' counts, and the rooms close: every call but those
// copies starts here.
void CloseRooms() {
  if (OpenFile* file = Lookup(FileReadRoom.file))
    file->start = static_cast<size_t>(FileReadRoom.next - file->buffer.get());
  if (OpenFile* file = Lookup(FileWriteRoom.file))
    file->end = static_cast<size_t>(FileWriteRoom.next - file->buffer.get());
  FileReadRoom = {};
  FileWriteRoom = {};
}

// Writes made to fail must each come through the counting below.
void OpenRoom(HFILE handle, OpenFile* file) {
  unsigned char* buffer = file->buffer.get();
  if (!file->writing) {
    FileReadRoom = {handle, buffer + file->start, buffer + file->end};
  } else if (!file->failed && writesUntilFailure == 0) {
    FileWriteRoom = {handle, buffer + file->end, buffer + BufferSize};
  }
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path finally names, following symbolic links (also dangling
// ones, so that saving through a link creates its target). Empty when the
// links go round in a loop or cannot be read.
std::string FollowLinks(std::string path) {
  for (int depth = 0; depth < MaxLinkDepth; ++depth) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
    ssize_t n = readlink(path.c_str(), link.data(), link.size() - 1);
    if (n < 0 || static_cast<size_t>(n) >= link.size() - 1) return {};
    std::string next(link.data(), static_cast<size_t>(n));
    path = (next.front() == '/') ? next : FolderOf(path) + "/" + next;
  }
  return {};
}

bool WriteAll(int fd, const unsigned char* data, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// Written bytes also start on their way to the disk at once, so that the
// sync of the commit finds little left to do.
bool WriteOut(OpenFile* file, const unsigned char* data, size_t count) {
  if (!WriteAll(file->fd, data, count)) {
    file->failed = true;
    return false;
  }
  sync_file_range(file->fd, file->flushed, static_cast<off_t>(count), SYNC_FILE_RANGE_WRITE);
  file->flushed += static_cast<off_t>(count);
  return true;
}

bool Flush(OpenFile* file) {
  if (file->failed) return false;
  WriteOut(file, file->buffer.get(), file->end);
  file->end = 0;
  return !file->failed;
}

// Refills an emptied read buffer; false at the end of the file or on an
// error.
bool Refill(OpenFile* file) {
  const ssize_t n = file->ahead ? file->ahead->Take(file->buffer) : ReadPart(file->fd, file->buffer.get(), ReadSize);
  file->start = 0;
  file->end = n > 0 ? static_cast<size_t>(n) : 0;
  return n > 0;
}

void Release(HFILE handle) {
  CloseRooms();
  OpenFile* file = Lookup(handle);
  file->ahead.reset();  // its reads must end before the descriptor can be another file's
  if (file->fd >= 0) close(file->fd);
  if (file->writing) unlink(file->temporary.c_str());
  files[handle].reset();
}

// Gives the replacement the old file's owner and permissions, or for a new
// file the permissions a newly created file gets.
bool TakeOverAttributes(int fd, const std::string& target) {
  struct stat st;
  if (stat(target.c_str(), &st) != 0) return errno == ENOENT;
  if (fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Only the superuser may give a file away: the replacement stays ours.
  }
  return fchmod(fd, st.st_mode & 07777) == 0;
}

// The replacement is named after the file it replaces, shortened so that
// the added dot and suffix never make a name the file system refuses, and
// after the process that writes it: ".NAME.save-PID-N".
std::string ReplacementPrefix(const std::string& target) {
  return "." + NameOf(target).substr(0, MaxStemName) + ".save-";
}

int OpenUnique(const std::string& target, std::string* name) {
  static unsigned counter = 0;
  std::string stem = FolderOf(target) + "/" + ReplacementPrefix(target) + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = stem + std::to_string(++counter);
    int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool SyncData(int fd) { return !qtplat::seams::fileSyncFails && fsync(fd) == 0; }

bool SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return ok;
}

// The file system gives back the blocks of a replaced file when the last
// hold on it goes, which for a large drawing takes as long as a good part of
// the save. Holding the old file over the rename and letting go on a thread
// of its own keeps that out of the save.
void ReleaseInBackground(int fd) {
  try {
    std::thread([fd] { close(fd); }).detach();
  } catch (const std::system_error&) {
    close(fd);
  }
}

// The decimal number that text is made of alone, at most max; 0 when it is
// none (a sign, another character, too many digits).
unsigned long DecimalNumber(const std::string& text, unsigned long max) {
  if (text.empty() || text.size() > 10) return 0;
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value <= max ? value : 0;
}

// The process id in a replacement's name after its prefix ("PID-N"); 0
// when the rest is not of that form.
pid_t ReplacementOwner(const std::string& rest) {
  const size_t dash = rest.find('-');
  if (dash == std::string::npos || DecimalNumber(rest.substr(dash + 1), UINT32_MAX) == 0) return 0;
  return static_cast<pid_t>(DecimalNumber(rest.substr(0, dash), INT32_MAX));
}

}  // namespace

void FileRemoveStaleReplacements(const char* path) {
  const std::string target = FollowLinks(path);
  if (target.empty() || NameOf(target).empty()) return;
  const std::string folder = FolderOf(target), prefix = ReplacementPrefix(target);
  DIR* entries = opendir(folder.c_str());
  if (!entries) return;
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const pid_t owner = ReplacementOwner(name.substr(prefix.size()));
    struct stat st;
    if (owner <= 0 || owner == CurrentProcessId() || ProcessRunning(owner)) continue;
    if (fstatat(dirfd(entries), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      unlinkat(dirfd(entries), entry->d_name, 0);
  }
  closedir(entries);
}

FileRoom FileReadRoom;
FileRoom FileWriteRoom;

HFILE FileOpen(const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return HFILE_ERROR;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return HFILE_ERROR;
  }
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  if (S_ISREG(st.st_mode) && st.st_size >= ReadAhead::MinFileSize) file->ahead = ReadAhead::Start(fd);
  return Register(std::move(file));
}

HFILE FileCreate(const char* path) {
  std::string target = FollowLinks(path);
  if (target.empty() || NameOf(target).empty()) return HFILE_ERROR;
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0) return HFILE_ERROR;
  } else if (errno != ENOENT) {
    return HFILE_ERROR;
  }
  FileRemoveStaleReplacements(target.c_str());
  auto file = std::make_unique<OpenFile>();
  file->fd = OpenUnique(target, &file->temporary);
  if (file->fd < 0) return HFILE_ERROR;
  file->writing = true;
  file->target = target;
  HFILE handle = Register(std::move(file));
  if (!TakeOverAttributes(Lookup(handle)->fd, target)) {
    Release(handle);
    return HFILE_ERROR;
  }
  return handle;
}

UINT FileReadThrough(HFILE handle, void* buffer, UINT count) {
  CloseRooms();
  OpenFile* file = Lookup(handle);
  if (!file || file->writing) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (file->start == file->end && !Refill(file)) break;
    size_t take = std::min<size_t>(count - done, file->end - file->start);
    std::memcpy(out + done, file->buffer.get() + file->start, take);
    file->start += take;
    done += static_cast<UINT>(take);
  }
  OpenRoom(handle, file);
  return done;
}

UINT FileWriteThrough(HFILE handle, const void* buffer, UINT count) {
  CloseRooms();
  OpenFile* file = Lookup(handle);
  if (!file || !file->writing || file->failed) return 0;
  if (writesUntilFailure > 0 && --writesUntilFailure == 0) {
    file->failed = true;
    return 0;
  }
  const auto* in = static_cast<const unsigned char*>(buffer);
  // What waits goes to the file first when the new bytes do not fit; then
  // they wait in turn, or go straight on when they would fill the buffer on
  // their own.
  if (count > BufferSize - file->end && !Flush(file)) return 0;
  if (count <= BufferSize - file->end) {
    std::memcpy(file->buffer.get() + file->end, in, count);
    file->end += count;
  } else if (!WriteOut(file, in, count)) {
    return 0;
  }
  OpenRoom(handle, file);
  return count;
}

int FileCommit(HFILE handle) {
  CloseRooms();
  OpenFile* file = Lookup(handle);
  if (!file || !file->writing) return 0;
  bool ok = Flush(file) && SyncData(file->fd);
  ok = (close(file->fd) == 0) && ok;
  file->fd = -1;
  const int old = ok ? open(file->target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
  ok = ok && rename(file->temporary.c_str(), file->target.c_str()) == 0;
  if (old >= 0) ReleaseInBackground(old);
  if (ok) {
    file->writing = false;  // the replacement now has the old name: keep it
    SyncFolder(FolderOf(file->target));
  }
  Release(handle);
  return ok ? 1 : 0;
}

void FileClose(HFILE handle) {
  if (Lookup(handle)) Release(handle);
}

bool qtplat::seams::fileSyncFails = false;

void qtplat::seams::FailNthFileWrite(int n) {
  CloseRooms();
  writesUntilFailure = n > 0 ? n : 0;
}

std::string PathShownText(const char* path) { return qtplat::QtToCp1252(QFile::decodeName(path ? path : "")); }
