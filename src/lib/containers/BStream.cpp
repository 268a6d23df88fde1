#include "lib/containers/BStream.h"

#include <algorithm>
#include <cstring>

namespace kelvo::containers {

TBufferedStream::TBufferedStream(TStream &inner, int bufferSize)
    : inner_(inner), size_(std::max(1, bufferSize)), buffer_(new uint8_t[size_t(size_)])
{
}

TBufferedStream::~TBufferedStream()
{
    if (state_ == bsWriting)
        FlushCount();
}

int64_t TBufferedStream::BufferedOffset() const
{
    switch (state_) {
    case bsReading: return int64_t(current_) - limit_;
    case bsWriting: return current_;
    default: return 0;
    }
}

int64_t TBufferedStream::LogicalPosition()
{
    return inner_.Seek(0, soCurrent) + BufferedOffset();
}

bool TBufferedStream::Fill()
{
    int64_t n = inner_.Read(buffer_.get(), size_);
    current_ = 0;
    limit_ = int(std::max<int64_t>(0, n));
    state_ = limit_ > 0 ? bsReading : bsIdle;
    return limit_ > 0;
}

int64_t TBufferedStream::FlushCount()
{
    int64_t pending = state_ == bsWriting ? current_ : 0;
    int64_t written = pending > 0 ? inner_.Write(buffer_.get(), pending) : 0;
    current_ = 0;
    limit_ = 0;
    state_ = bsIdle;
    return std::max<int64_t>(0, written);
}

bool TBufferedStream::Flush()
{
    int64_t pending = state_ == bsWriting ? current_ : 0;
    return FlushCount() == pending;
}

int64_t TBufferedStream::Read(void *buffer, int64_t count)
{
    if (state_ == bsWriting)
        Flush();
    auto *out = static_cast<uint8_t *>(buffer);
    int64_t delivered = 0;
    while (delivered < count) {
        if (state_ != bsReading || current_ >= limit_) {
            if (!Fill())
                break;
        }
        int64_t n = std::min<int64_t>(limit_ - current_, count - delivered);
        std::memcpy(out + delivered, buffer_.get() + current_, size_t(n));
        current_ += int(n);
        delivered += n;
    }
    return delivered;
}

int64_t TBufferedStream::Write(const void *buffer, int64_t count)
{
    if (state_ != bsWriting) {
        // The read-ahead is dropped: the write lands at the logical position.
        if (state_ == bsReading)
            inner_.Seek(LogicalPosition(), soBeginning);
        current_ = 0;
        limit_ = 0;
        state_ = bsIdle;
    }
    auto *in = static_cast<const uint8_t *>(buffer);
    int64_t taken = 0;
    while (taken < count) {
        int64_t n = std::min<int64_t>(size_ - current_, count - taken);
        std::memcpy(buffer_.get() + current_, in + taken, size_t(n));
        current_ += int(n);
        taken += n;
        state_ = bsWriting;
        if (current_ == size_) {
            int64_t written = FlushCount();
            if (written < size_) {
                // What the inner stream refused is not counted as taken.
                taken -= size_ - written;
                break;
            }
        }
    }
    return taken;
}

int64_t TBufferedStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t target;
    switch (origin) {
    case soBeginning: target = offset; break;
    case soCurrent: target = LogicalPosition() + offset; break;
    case soEnd:
        // Pending bytes may lie past the inner stream's end: write them first,
        // or the size would be stale.
        if (state_ == bsWriting && !Flush())
            throw EBufferedStreamError("Serious problem with the buffered stream");
        target = inner_.Size() + offset;
        break;
    default: throw EBufferedStreamError("Invalid stream offset");
    }
    if (target == LogicalPosition())
        return target;
    if (state_ == bsWriting && !Flush())
        throw EBufferedStreamError("Serious problem with the buffered stream");
    inner_.Seek(target, soBeginning);
    current_ = 0;
    limit_ = 0;
    state_ = bsIdle;
    return target;
}

} // namespace kelvo::containers
