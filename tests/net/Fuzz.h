#pragma once
// Entry points that feed any bytes to the readers of a client in a session.
// The first bytes choose the sizes of the reads (of the datagrams).
#include <cstddef>
#include <cstdint>

int FuzzGameStream(const uint8_t* data, size_t size);
int FuzzDatagram(const uint8_t* data, size_t size);
