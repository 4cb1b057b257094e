/*
 * Reads whole files into memory and replaces files by way of a temporary file and a rename. The
 * public functions only choose the container or view and pass it to read_all() or write_atomic().
 * Fd closes the descriptor on every early return.
 */
#include "engine/io/files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace olg {
namespace {

// Owns one descriptor. It holds -1 after a failed open or after close(), and the destructor then
// does nothing.
class Fd {
public:
    explicit Fd(const int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now so that a failing close is seen.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

template <typename Container>
std::optional<Container> read_all(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    // The check is made on the open descriptor, so the file checked is the file read, even if the
    // path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    Container data;
    // The size only guides the allocation; the loop reads to the real end, even if the file
    // changes length.
    data.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    return data;
}

// write() may take only part of the data: if 100 of 250 bytes go out, the next turn sends 150 from
// data + 100. A size of 0 succeeds without a call.
bool write_all(const int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool write_atomic(const std::string& path, const char* data, const std::size_t size, const FileMode mode) {
    if (path.empty() || path.back() == '/') {
        log_error("write_file_atomic: not a file path");
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // The file sits beside the target because a rename cannot cross file systems. The process id
    // and counter keep concurrent writers apart.
    const std::string temp = fmt::format("{}.tmp-{}-{}", path, ::getpid(), counter.fetch_add(1));
    // The rename carries these bits over to the target, so the mode of a file being replaced is
    // not kept.
    const mode_t bits = mode == FileMode::owner_only ? 0600 : 0644;
    // O_EXCL fails on an existing name instead of writing into a file that is already there.
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bits));
    if (fd.get() < 0) {
        logf_error("write_file_atomic: cannot create {}: {}", temp, std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // missing content. The close is checked too, since some file systems report write errors only
    // then.
    const bool written = write_all(fd.get(), data, size) && ::fsync(fd.get()) == 0 && fd.close();
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        logf_error("write_file_atomic: cannot write {}: {}", path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const Fd folder(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The result is ignored because the target has already been replaced by now.
    if (folder.get() >= 0) ::fsync(folder.get());
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path) {
    return read_all<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> read_text_file(const std::string& path) { return read_all<std::string>(path); }

bool write_file_atomic(const std::string& path, const std::span<const std::uint8_t> bytes, const FileMode mode) {
    return write_atomic(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), mode);
}

bool write_file_atomic(const std::string& path, const std::string_view text, const FileMode mode) {
    return write_atomic(path, text.data(), text.size(), mode);
}

}  // namespace olg
