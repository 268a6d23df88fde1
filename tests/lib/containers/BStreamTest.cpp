#include "lib/containers/BStream.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace kelvo::containers;

namespace {

// A memory stream that counts what reaches it and can refuse writes past a limit.
class CountingStream : public TMemoryStream {
public:
    int reads = 0, writes = 0, moves = 0;
    std::vector<int64_t> writeSizes;
    int64_t limit = -1;

    int64_t Read(void *buffer, int64_t count) override
    {
        ++reads;
        return TMemoryStream::Read(buffer, count);
    }
    int64_t Write(const void *buffer, int64_t count) override
    {
        ++writes;
        writeSizes.push_back(count);
        if (limit >= 0)
            count = std::max<int64_t>(0, std::min(count, limit - Position()));
        return TMemoryStream::Write(buffer, count);
    }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        if (!(offset == 0 && origin == soCurrent))
            ++moves;  // asking for the position is not a move
        return TMemoryStream::Seek(offset, origin);
    }
    void Reset() { reads = writes = moves = 0; writeSizes.clear(); }
};

std::vector<uint8_t> Bytes(int n, int start = 0)
{
    std::vector<uint8_t> b;
    for (int i = 0; i < n; ++i)
        b.push_back(uint8_t(start + i));
    return b;
}

} // namespace

TEST(BufferedStream, SmallReadsReachTheInnerStreamOnce)
{
    CountingStream inner;
    auto data = Bytes(10);
    inner.Write(data.data(), 10);
    inner.SetPosition(0);
    inner.Reset();

    TBufferedStream s(inner, 16384);
    for (int i = 0; i < 10; ++i) {
        uint8_t b;
        ASSERT_EQ(s.Read(&b, 1), 1);
        EXPECT_EQ(b, i);
    }
    EXPECT_EQ(inner.reads, 1);
    EXPECT_EQ(s.Position(), 10);
    uint8_t b;
    EXPECT_EQ(s.Read(&b, 1), 0);  // end of the data
}

TEST(BufferedStream, WritesGoOutInFullBlocks)
{
    CountingStream inner;
    auto data = Bytes(20000);
    {
        TBufferedStream s(inner, 16384);
        EXPECT_EQ(s.Write(data.data(), 20000), 20000);
        EXPECT_EQ(inner.writeSizes, std::vector<int64_t>{16384});
        EXPECT_EQ(s.Position(), 20000);
    }  // the rest at destruction
    EXPECT_EQ(inner.writeSizes, (std::vector<int64_t>{16384, 3616}));
    EXPECT_EQ(inner.Data(), data);
}

TEST(BufferedStream, PendingBytesGoOutAtSeekAndFlush)
{
    CountingStream inner;
    TBufferedStream s(inner, 64);
    auto data = Bytes(10);
    s.Write(data.data(), 10);
    EXPECT_EQ(inner.writes, 0);
    s.Seek(2, soBeginning);
    EXPECT_EQ(inner.writes, 1);
    uint8_t x = 99;
    s.Write(&x, 1);
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(inner.Data()[2], 99);
    EXPECT_EQ(inner.Data().size(), 10u);
}

TEST(BufferedStream, ReadAfterWriteReadsAtTheLogicalPosition)
{
    CountingStream inner;
    auto data = Bytes(100);
    inner.Write(data.data(), 100);
    inner.SetPosition(0);
    TBufferedStream s(inner, 16);
    auto head = Bytes(5, 200);
    s.Write(head.data(), 5);  // 200..204 over 0..4
    uint8_t b[3];
    ASSERT_EQ(s.Read(b, 3), 3);
    EXPECT_EQ(b[0], 5);  // not stale buffer bytes
    EXPECT_EQ(b[2], 7);
    EXPECT_EQ(inner.Data()[0], 200);
    EXPECT_EQ(inner.Data()[4], 204);
}

TEST(BufferedStream, WriteAfterPartialReadWritesAtTheLogicalPosition)
{
    CountingStream inner;
    auto data = Bytes(100);
    inner.Write(data.data(), 100);
    inner.SetPosition(0);
    TBufferedStream s(inner, 32);
    uint8_t b[10];
    s.Read(b, 10);  // 32 bytes read ahead
    uint8_t x[2] = {250, 251};
    s.Write(x, 2);
    EXPECT_EQ(s.Position(), 12);
    s.Flush();
    EXPECT_EQ(inner.Data()[9], 9);
    EXPECT_EQ(inner.Data()[10], 250);
    EXPECT_EQ(inner.Data()[11], 251);
    EXPECT_EQ(inner.Data()[12], 12);  // untouched after it
    ASSERT_EQ(s.Read(b, 1), 1);
    EXPECT_EQ(b[0], 12);
}

TEST(BufferedStream, SeekingToTheLogicalPositionDoesNotTouchTheInnerStream)
{
    CountingStream inner;
    auto data = Bytes(50);
    inner.Write(data.data(), 50);
    inner.SetPosition(0);
    TBufferedStream s(inner, 16);
    uint8_t b[4];
    s.Read(b, 4);
    inner.Reset();
    EXPECT_EQ(s.Seek(4, soBeginning), 4);
    EXPECT_EQ(s.Seek(0, soCurrent), 4);
    EXPECT_EQ(inner.moves + inner.reads + inner.writes, 0);
    s.Read(b, 1);
    EXPECT_EQ(b[0], 4);  // the read-ahead is still used
    EXPECT_EQ(inner.reads, 0);

    EXPECT_EQ(s.Seek(-10, soEnd), 40);
    s.Read(b, 1);
    EXPECT_EQ(b[0], 40);
}

TEST(BufferedStream, SizeCountsPendingBytes)
{
    CountingStream inner;
    TBufferedStream s(inner, 64);
    auto data = Bytes(10);
    s.Write(data.data(), 10);
    EXPECT_EQ(s.Size(), 10);
    EXPECT_EQ(s.Position(), 10);
}

TEST(BufferedStream, Failures)
{
    CountingStream inner;
    TBufferedStream s(inner, 16);
    try {
        s.Seek(0, TSeekOrigin(7));
        FAIL();
    } catch (const EBufferedStreamError &e) {
        EXPECT_STREQ(e.what(), "TBufferedStream: Invalid stream offset");
    }

    // A short write of the inner stream ends the write early.
    inner.limit = 20;
    auto data = Bytes(40);
    EXPECT_EQ(s.Write(data.data(), 40), 20);
    EXPECT_EQ(inner.Size(), 20);

    CountingStream full;
    full.limit = 3;
    TBufferedStream t(full, 16);
    t.Write(data.data(), 5);
    try {
        t.Seek(0, soBeginning);
        FAIL();
    } catch (const EBufferedStreamError &e) {
        EXPECT_STREQ(e.what(), "TBufferedStream: Serious problem with the buffered stream");
    }
}
