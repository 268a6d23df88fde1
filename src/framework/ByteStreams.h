#pragma once
// Seekable byte streams for the container code: a file stream over a POSIX
// descriptor (so that a save can be flushed to the disk) and a memory stream.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::framework {

enum class TSeekOrigin { Beginning, Current, End };

class TByteStream {
public:
    virtual ~TByteStream() = default;
    // Move up to count bytes and answer how many moved.
    virtual int64_t Read(void *buffer, int64_t count) = 0;
    virtual int64_t Write(const void *buffer, int64_t count) = 0;
    // Answers the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Size();

    int64_t Position() { return Seek(0, TSeekOrigin::Current); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::Beginning); }
    // Raise EInOutError when fewer bytes move than asked.
    void ReadBuffer(void *buffer, int64_t count);
    void WriteBuffer(const void *buffer, int64_t count);
};

class TByteFileStream : public TByteStream {
public:
    enum class Mode {
        OpenRead,         // existing file, read only
        Create,           // created or truncated, read and write
        CreateExclusive,  // new file only: fails when the name exists
    };
    // Raises EInOutError "Impossibile aprire il file \"<path>\": <reason>".
    TByteFileStream(const std::string &path, Mode mode);
    ~TByteFileStream() override;
    TByteFileStream(const TByteFileStream &) = delete;
    TByteFileStream &operator=(const TByteFileStream &) = delete;

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;

    // Forces the written data to the disk.
    void Sync();
    // Closes the descriptor; errors of the close are raised.
    void Close();
    int Handle() const { return fd_; }
    const std::string &Path() const { return path_; }

private:
    [[noreturn]] void Fail(const char *what) const;
    int fd_ = -1;
    std::string path_;
};

class TByteMemoryStream : public TByteStream {
public:
    TByteMemoryStream() = default;
    explicit TByteMemoryStream(std::vector<uint8_t> data) : data_(std::move(data)) {}
    explicit TByteMemoryStream(const std::string &data) : data_(data.begin(), data.end()) {}

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return int64_t(data_.size()); }

    const std::vector<uint8_t> &Data() const { return data_; }
    std::string Text() const { return std::string(data_.begin(), data_.end()); }

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

// A stream that keeps nothing of what is written to it: used to check an
// archive entry (its CRC) without keeping its data.
class TDiscardStream : public TByteStream {
public:
    int64_t Read(void *, int64_t) override { return 0; }
    int64_t Write(const void *, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return size_; }

private:
    int64_t size_ = 0;
    int64_t position_ = 0;
};

} // namespace kelvo::framework
