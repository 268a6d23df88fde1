#include "framework/CRC.h"

#include <algorithm>
#include <zlib.h>

namespace kelvo::framework {

uint32_t BufferCRC32(const void *data, int64_t size, uint32_t reg)
{
    if (data == nullptr)
        return 0xFFFFFFFFu;
    if (size <= 0)
        return ~reg;
    // zlib takes the previous CRC, which is the complement of the register.
    return uint32_t(crc32_z(~reg, static_cast<const Bytef *>(data), size_t(size)));
}

static uint32_t StreamCrc(TByteStream &stream, bool restorePosition, int64_t limit)
{
    const int64_t start = restorePosition ? stream.Position() : 0;
    uint8_t block[1024];
    uint32_t crc = 0;
    int64_t left = limit;
    while (left > 0) {
        int64_t want = std::min<int64_t>(left, sizeof block);
        int64_t got = stream.Read(block, want);
        if (got > 0)
            crc = BufferCRC32(block, got, ~crc);
        left -= got;
        if (got < want)
            break;
    }
    if (restorePosition)
        stream.SetPosition(start);
    return crc;
}

uint32_t StreamCRC32(TByteStream &stream, bool restorePosition)
{
    return StreamCrc(stream, restorePosition, INT64_MAX);
}

uint32_t StreamCRC32Count(TByteStream &stream, bool restorePosition, int64_t count)
{
    return StreamCrc(stream, restorePosition, count);
}

} // namespace kelvo::framework
