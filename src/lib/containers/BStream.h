#pragma once
// A stream that puts a memory buffer in front of another stream, so that the
// many small reads and writes of the item stream reach the file in blocks.

#include "lib/containers/Streams.h"

#include <memory>

namespace kelvo::containers {

// Text: "TBufferedStream: " and the message.
class EBufferedStreamError : public EStreamError {
public:
    explicit EBufferedStreamError(const std::string &message) : EStreamError("TBufferedStream: " + message) {}
};

class TBufferedStream : public TStream {
public:
    enum TState { bsIdle = 0, bsReading = 1, bsWriting = 2 };

    // The inner stream stays with its owner and must outlive this one.
    TBufferedStream(TStream &inner, int bufferSize);
    // Writes what is still pending.
    ~TBufferedStream() override;
    TBufferedStream(const TBufferedStream &) = delete;
    TBufferedStream &operator=(const TBufferedStream &) = delete;

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    // Reads up to a buffer of bytes ahead; false when nothing was read.
    virtual bool Fill();
    // Writes the pending bytes; false when the inner stream took fewer.
    virtual bool Flush();

    TState State() const { return state_; }
    int BufferSize() const { return size_; }

private:
    int64_t BufferedOffset() const;
    int64_t LogicalPosition();
    int64_t FlushCount();  // bytes the inner stream took

    TStream &inner_;
    int size_;
    std::unique_ptr<uint8_t[]> buffer_;
    int current_ = 0;  // index into buffer_
    int limit_ = 0;    // end of the read-ahead
    TState state_ = bsIdle;
};

} // namespace kelvo::containers
