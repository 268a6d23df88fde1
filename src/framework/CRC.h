#pragma once
// CRC-32 of the zip format (reflected polynomial 0xEDB88320), over buffers
// and streams. Also used for schema fingerprints and pattern checksums.

#include "framework/ByteStreams.h"

#include <cstdint>

namespace kelvo::framework {

// Runs the CRC over size bytes with the register starting at the given value
// and answers the complement of the final register. A null data pointer
// answers 0xFFFFFFFF; a size of 0 or less answers the complement of the
// register. To continue a CRC c over more bytes pass ~c; starting from
// 0xFFFFFFFF (that is, continuing the CRC 0 of nothing) gives the standard
// CRC-32.
uint32_t BufferCRC32(const void *data, int64_t size, uint32_t reg);

// CRC-32 of the stream from its position to its end, read in blocks of 1024
// bytes; the position is put back when asked.
uint32_t StreamCRC32(TByteStream &stream, bool restorePosition);
// The same over the next count bytes at most.
uint32_t StreamCRC32Count(TByteStream &stream, bool restorePosition, int64_t count);

} // namespace kelvo::framework
