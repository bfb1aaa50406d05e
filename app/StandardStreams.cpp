/*
 * Keeps writes to the standard streams working when those streams were closed at start or when
 * writes are partial or interrupted. Secure fills closed descriptors with /dev/null and notes a
 * closed standard output, which WriteOut then reports as EBADF. Both writers go through WriteAll.
 */
#include "app/StandardStreams.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "colour/PrintableText.h"

namespace streams {
namespace {

bool outputClosed = false;

bool WriteAll(int fd, std::string_view text, int& error)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        // An interrupted write is retried. A write of zero bytes counts as EIO, so the loop cannot
        // spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

} // namespace

void Secure()
{
    for (int fd = 0; fd <= 2; ++fd) {
        // Only a descriptor that fcntl rejects with EBADF is treated as closed.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is this one.
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
        if (fd == 1)
            outputClosed = true;
    }
}

int WriteOut(std::string_view text)
{
    if (outputClosed)
        return EBADF;
    int error = 0;
    return WriteAll(1, text, error) ? 0 : error;
}

std::string OutputFailure(int error)
{
    return std::string("cannot write standard output: ") + std::strerror(error);
}

void Say(std::string_view message) { WriteError("tinquor: " + PrintableText(message) + "\n"); }

void WriteError(std::string_view text)
{
    int ignored = 0;
    WriteAll(2, text, ignored);
}

} // namespace streams
